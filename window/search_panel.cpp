/*
 * Builds the panel that finds a supplier while its name is typed. Each change of Edit1's text goes
 * through search() to the bound record set, whose current record moves; the grid shows that same
 * data source, so the two share the position and no result is passed between them. Enter in the
 * text only hands the focus to the grid, while Esc there, or either key in the grid, ends in
 * leave(). bind() must come before a search can have an effect.
 */
#include "window/search_panel.h"

#include "platform/dataset/client_data_set.h"
#include "platform/text/cp1252.h"
#include "platform/widgets/colors.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/entry_validator.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/input_events.h"
#include "platform/widgets/reporting_application.h"
#include "window/field_entry.h"

#include <QAbstractItemDelegate>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace quivanel::window {
namespace {

constexpr std::int32_t kDesktopColor = static_cast<std::int32_t>(0xFF000001);  // clBackground

QLabel* caption(QWidget* parent, const char* cp1252, int left, int top) {
    auto* label = new QLabel(text::fromCp1252(cp1252), parent);
    label->setFont(widgets::vclFont("MS Sans Serif", 13, true));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 128));
    label->setPalette(p);
    label->move(left, top);
    label->adjustSize();
    return label;
}

// The search text's keys and its leaving, as the form's OnKeyPress and OnExit.
class SearchTextEvents : public QObject {
public:
    // The edit is the parent, so the filter is destroyed with it and edit_ cannot outlive its
    // target. The callbacks may hold the panel's pointer because the panel in turn owns the edit.
    SearchTextEvents(QLineEdit* edit, std::function<void()> escape, std::function<void()> enter)
        : QObject(edit), edit_(edit), escape_(std::move(escape)), enter_(std::move(enter)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto& key = *static_cast<QKeyEvent*>(event);
            // A handled key is swallowed by returning true, so the edit never sees it; other keys
            // return false and are typed as usual.
            if (key.key() == Qt::Key_Escape) escape_();
            else if (widgets::isEnter(key)) enter_();
            else return false;
            return true;
        }
        // The normalised name replaces the text, which searches again when it differs.
        if (event->type() == QEvent::FocusOut && !widgets::leavesForAnotherWindow(*static_cast<QFocusEvent*>(event)))
            showAsName(edit_);
        // The edit must still receive its focus event, or it would not finish losing the focus.
        return false;
    }

private:
    QLineEdit* edit_;
    std::function<void()> escape_, enter_;
};

}  // namespace

SearchPanel::SearchPanel(QWidget* parent) : QFrame(parent) {
    setObjectName("PainelPesquisa");
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    // A child widget paints no background of its own by default, and the editing panel beneath
    // would show through.
    setAutoFillBackground(true);

    caption(this, "Digite o Nome do Fornecedor", 16, 12);
    caption(this, "e teche <enter>", 16, 30);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setGeometry(240, 12, 461, 32);
    Edit1->setFont(widgets::vclFont("Arial", 19, true));
    QPalette p = Edit1->palette();
    p.setColor(QPalette::Base, widgets::colorFromTColor(kDesktopColor));
    p.setColor(QPalette::Text, Qt::white);
    Edit1->setPalette(p);
    // Keeps the edit out of the Tab order; a click or a call of setFocus() still reaches it.
    Edit1->setFocusPolicy(Qt::ClickFocus);
    (new widgets::EntryValidator(Edit1))->setRules(widgets::EntryValidator::Kind::Text, 50);
    Edit1->setAccessibleName(text::fromCp1252("Digite o Nome do Fornecedor"));  // its caption is no buddy label

    DBGrid1 = new widgets::DBGrid(this);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setGeometry(8, 56, 701, 356);
    DBGrid1->setColumns({{"NOME", " Raz\xE3o Social", 320}, {"NOMEFANTASIA", "Nome de Fantasia", 320}});

    caption(this, "Ap\xF3s selecionar o fornecedor desejado, tecle <enter>", 16, 422);

    Edit1->installEventFilter(new SearchTextEvents(
        Edit1, [this] { leave(); }, [this] { DBGrid1->setFocus(Qt::OtherFocusReason); }));
    // textChanged, unlike textEdited, also fires when code sets the text, which the name form
    // applied on leaving the edit relies on to search again.
    connect(Edit1, &QLineEdit::textChanged, this, &SearchPanel::search);
    DBGrid1->keyFilter = [this](QKeyEvent* event) {
        if (event->key() != Qt::Key_Escape && !widgets::isEnter(*event)) return false;
        if (!DBGrid1->hasFocus()) return false;  // from a cell being typed in: its editor closes first
        leave();
        return true;
    };
    // Enter or Esc in a cell being typed in keeps or drops the cell's text, then ends the search
    // as in the grid itself.
    connect(DBGrid1->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                // Other hints, such as moving on to the next cell, leave the panel open.
                if (hint == QAbstractItemDelegate::SubmitModelCache || hint == QAbstractItemDelegate::RevertModelCache)
                    leave();
            });
    hide();
}

void SearchPanel::bind(ds::DataSource* source) {
    source_ = source;
    DBGrid1->bind(source);
}

void SearchPanel::search(const QString& text) {
    if (!source_) return;
    // A text with no Windows-1252 form gives no key, and the current record stays where it was.
    const auto key = text::toCp1252(text);
    if (!key) return;
    // Caught here because this runs as a slot, and an exception should not travel through Qt's
    // signal delivery.
    try {
        source_->dataSet().findNearest(*key);
    } catch (const std::exception& error) {
        widgets::reportError(error);
    }
}

void SearchPanel::leave() {
    // The window places the focus before the panel disappears; hiding first would let Qt pick
    // another widget for it.
    if (onLeave) onLeave();
    hide();
}

}  // namespace quivanel::window
