/*
 * Adds keyboard and leave-the-field behaviour to edits from outside, through an event filter and
 * the exited signal. The case change goes through the data set to the column, while the name form
 * changes only the text on show.
 */
#include "window/field_entry.h"

#include "platform/dataset/client_data_set.h"
#include "platform/text/casing.h"
#include "platform/text/cp1252.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/input_events.h"
#include "window/rules/name_rules.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace quivanel::window {

// The edit is the filter's parent and deletes it, so the caller has nothing to keep.
void EnterMovesOn::install(QLineEdit* edit) { edit->installEventFilter(new EnterMovesOn(edit)); }

bool EnterMovesOn::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    if (!widgets::isEnter(*static_cast<QKeyEvent*>(event))) return false;
    auto* widget = static_cast<QWidget*>(watched);
    // The focus chain is a ring, so the search ends at the starting widget at the latest; with no
    // other control to go to, the focus stays there.
    if (QWidget* next = widget->nextInFocusChain()) {
        // The next control that takes the focus by Tab, as the window's own Tab would choose.
        while (next != widget && !(next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)))
            next = next->nextInFocusChain();
        next->setFocus(Qt::TabFocusReason);
    }
    return true;
}

void caseColumnOnExit(widgets::DBEdit* edit, ColumnCase columnCase) {
    QObject::connect(edit, &widgets::DBEdit::exited, edit, [edit, columnCase] {
        ds::DataSource* source = edit->dataSource();
        if (!source) return;
        ds::ClientDataSet& set = source->dataSet();
        // The record must be in edit state before setAsString below can change the column.
        set.edit();
        auto field = set.fieldByName(edit->fieldName());
        // A NULL column stays NULL: there is nothing to change the case of.
        if (field.isNull()) return;
        const std::string value = field.asString();
        field.setAsString(columnCase == ColumnCase::Lower ? text::lowerAscii(value) : text::upperAscii(value));
    });
}

void formatNameOnExit(widgets::DBEdit* edit) {
    QObject::connect(edit, &widgets::DBEdit::exited, edit, [edit] { showAsName(edit); });
}

void showAsName(QLineEdit* edit) {
    if (edit->text().isEmpty()) return;
    // formataNome works on Windows-1252 bytes, so the text is converted there and back.
    if (const auto bytes = text::toCp1252(edit->text())) edit->setText(text::fromCp1252(formataNome(*bytes)));
}

}  // namespace quivanel::window
