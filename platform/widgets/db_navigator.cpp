/*
 * Builds a row of tool buttons and turns each click into one operation on the bound record set.
 * State comes back through the link: every event it delivers, and binding itself, recomputes which
 * buttons are enabled. A click does not update the buttons directly but leaves that to those
 * events.
 */
#include "platform/widgets/db_navigator.h"

#include "platform/widgets/reporting_application.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace quivanel::widgets {
namespace {

QString hint(NavigatorButton which) {
    switch (which) {
        case NavigatorButton::First: return QStringLiteral("Primeiro");
        case NavigatorButton::Prior: return QStringLiteral("Anterior");
        case NavigatorButton::Next: return QStringLiteral("Próximo");
        case NavigatorButton::Last: return QStringLiteral("Último");
        case NavigatorButton::Insert: return QStringLiteral("Incluir");
        case NavigatorButton::Delete: return QStringLiteral("Excluir");
        case NavigatorButton::Edit: return QStringLiteral("Editar");
        case NavigatorButton::Post: return QStringLiteral("Gravar");
        case NavigatorButton::Cancel: return QStringLiteral("Cancelar");
        case NavigatorButton::Refresh: return QStringLiteral("Atualizar");
    }
    return {};
}

}  // namespace

DBNavigator::DBNavigator(QWidget* parent) : QWidget(parent), link_([this](ds::DataEvent, const std::string&) {
                                                                  updateButtons();
                                                              }) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The loop index doubles as the enumerator and as the slot in buttons_, so the enumerators
    // must run from 0 without gaps up to kNavigatorButtonCount.
    for (int i = 0; i < kNavigatorButtonCount; ++i) {
        const auto which = static_cast<NavigatorButton>(i);
        auto* b = new QToolButton(this);
        b->setIcon(navigatorGlyph(which));
        b->setToolTip(hint(which));
        b->setAccessibleName(hint(which));
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // The button's identity is captured by value, because the loop variable is gone by the
        // time of a click.
        connect(b, &QToolButton::clicked, this, [this, which] { run(which); });
        layout->addWidget(b);
        buttons_[static_cast<std::size_t>(i)] = b;
    }
    // Runs only after the loop, since it dereferences every slot it looks up; with nothing bound
    // yet, it disables the buttons.
    updateButtons();
}

void DBNavigator::bind(ds::DataSource* source) { link_.bind(source); }

void DBNavigator::run(NavigatorButton which) {
    auto* set = link_.dataSet();
    if (!set) return;
    // Errors are caught here so that none unwinds through Qt's signal delivery, which does not
    // support exceptions.
    try {
        switch (which) {
            case NavigatorButton::First: set->first(); break;
            case NavigatorButton::Prior: set->prior(); break;
            case NavigatorButton::Next: set->next(); break;
            case NavigatorButton::Last: set->last(); break;
            case NavigatorButton::Insert: set->insert(); break;
            case NavigatorButton::Delete:
                // The order matters: the extra question is asked only after the first was
                // confirmed, and an unset confirmDeleteToo counts as consent.
                if (messages().confirm("Delete record?") && (!confirmDeleteToo || confirmDeleteToo())) set->remove();
                break;
            case NavigatorButton::Edit: set->edit(); break;
            case NavigatorButton::Post: set->post(); break;
            case NavigatorButton::Cancel: set->cancel(); break;
            case NavigatorButton::Refresh: set->refresh(); break;
        }
    } catch (const std::exception& error) {
        reportError(error);
    }
}

void DBNavigator::updateButtons() {
    // Null when unbound. Each use of set below stands behind active, which is true only with a
    // source, so the short-circuit order must stay.
    const auto* set = link_.dataSet();
    const bool active = link_.active();
    const bool editing = active && set->editing();
    const bool up = active && !set->bof();
    const bool down = active && !set->eof();
    const auto enable = [this](NavigatorButton which, bool on) { button(which)->setEnabled(on); };
    // At the start of a longer record set, bof true and eof false turn First and Prior off and
    // leave Next and Last on.
    enable(NavigatorButton::First, up);
    enable(NavigatorButton::Prior, up);
    enable(NavigatorButton::Next, down);
    enable(NavigatorButton::Last, down);
    enable(NavigatorButton::Insert, active);
    // Off when both ends are reported together, as for an empty record set; one end alone leaves
    // it on.
    enable(NavigatorButton::Delete, active && !(set->bof() && set->eof()));
    enable(NavigatorButton::Edit, active && !editing);
    // Post and Cancel are the counterpart of Edit: while the record set is open, either those two
    // are enabled or Edit is.
    enable(NavigatorButton::Post, editing);
    enable(NavigatorButton::Cancel, editing);
    enable(NavigatorButton::Refresh, active);
}

}  // namespace quivanel::widgets
