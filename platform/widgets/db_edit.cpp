#include "platform/widgets/db_edit.h"

#include "platform/dataset/errors.h"
#include "platform/text/cp1252.h"
#include "platform/widgets/beep.h"
#include "platform/widgets/cnpj_mask.h"
#include "platform/widgets/input_events.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>

#include <utility>

namespace quivanel::widgets {

DBEdit::DBEdit(QWidget* parent)
    : QLineEdit(parent), link_([this](ds::DataEvent e, const std::string& f) { onDataEvent(e, f); }) {
    // Made here, once every member is set: adding the child already sends this edit an event.
    validator_ = new EntryValidator(this);
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!showing_) setModified(true);
    });
    // A change inside an event is the user's; insert() or paste() called by the program is not.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (eventDepth_ > 0) editRequested_ = true;
    });
    applyFieldRules();
}

void DBEdit::bind(ds::DataSource* source, std::string fieldName) { link_.bind(source, std::move(fieldName)); }

void DBEdit::setMaxChars(int maxChars) {
    explicitMaxChars_ = maxChars;
    applyFieldRules();
}

void DBEdit::setCnpjMask() {
    masked_ = true;
    applyFieldRules();
    {
        const QScopedValueRollback showing(showing_, true);
        validator_->withoutChecks([this] { setInputMask(cnpj::inputMask()); });
    }
    showField();
}

void DBEdit::applyFieldRules() {
    const auto f = link_.field();
    setReadOnly(!f);
    using Kind = EntryValidator::Kind;
    const bool integer = f && f->def().type == ds::FieldType::Integer;
    const Kind kind = masked_ ? Kind::Cnpj : integer ? Kind::Integer : Kind::Text;
    int maxChars = explicitMaxChars_;
    if (maxChars == 0 && f && f->def().type == ds::FieldType::Text) maxChars = static_cast<int>(f->def().capacity);
    validator_->setRules(kind, maxChars);
}

void DBEdit::onDataEvent(ds::DataEvent event, const std::string& field) {
    switch (event) {
        case ds::DataEvent::UpdateData: writeField(); return;
        case ds::DataEvent::RecordChanged:
            if (!link_.concerns(field)) return;
            break;
        case ds::DataEvent::ActiveChanged: applyFieldRules(); break;
        default: break;
    }
    if (!holdText_) showField();
}

void DBEdit::showField() {
    const QString shown = text::fromCp1252(link_.fieldText());
    const bool same = masked_ ? cnpj::entered(text()) == cnpj::entered(shown) : text() == shown;
    // Setting the same text again would lose the cursor and the selection.
    if (!same) {
        const QScopedValueRollback showing(showing_, true);
        validator_->withoutChecks([&] { setText(shown); });
    }
    setModified(false);
}

std::string DBEdit::enteredText() const {
    const auto bytes = text::toCp1252(masked_ ? cnpj::entered(text()) : text());
    if (!bytes) throw ds::DataSetError("O texto tem um caractere que n\xE3o pode ser gravado.");
    return *bytes;
}

void DBEdit::writeField() {
    if (!isModified()) return;
    auto f = link_.field();
    if (!f) return;
    f->setAsString(enteredText());
    setModified(false);
}

void DBEdit::beginEditing() {
    if (!std::exchange(editRequested_, false)) return;
    auto* set = link_.dataSet();
    if (!set || set->editing()) return;
    // The user's change is already in the text: keep it while the record set goes into editing
    // (or inserts, which shows every control empty).
    try {
        const QScopedValueRollback hold(holdText_, true);
        set->edit();
    } catch (...) {
        showField();
        throw;
    }
}

bool DBEdit::event(QEvent* event) {
    bool handled = false;
    {
        const QScopedValueRollback depth(eventDepth_, eventDepth_ + 1);
        handled = QLineEdit::event(event);
    }
    beginEditing();  // here, outside Qt's own editing code, an error may propagate
    return handled;
}

void DBEdit::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    if (masked_ && typed.size() == 1 && typed[0].isPrint() && !cnpj::acceptsKey(typed[0])) {
        beep();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DBEdit::focusInEvent(QFocusEvent* event) {
    const bool entering = !entered_;
    if (entering) {
        entered_ = true;
        showField();
    }
    QLineEdit::focusInEvent(event);
    if (entering) emit entered();
}

void DBEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (!entered_ || leavesForAnotherWindow(*event)) return;
    try {
        writeField();
    } catch (...) {
        // As the VCL: the text stays, selected, and the focus with it.
        selectAll();
        setFocus();
        throw;
    }
    entered_ = false;
    showField();
    emit exited();
}

}  // namespace quivanel::widgets
