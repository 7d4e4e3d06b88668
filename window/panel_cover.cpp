#include "window/panel_cover.h"

#include <QApplication>

#include <algorithm>
#include <utility>

namespace quivanel::window {

void PanelCover::update(const QWidget* leaving) {
    // Siblings lower in the stack than a shown panel, where the panel lies over them, with the
    // control of that panel that takes the focus from them.
    struct Cover { QWidget* widget; QWidget* focusTarget; };
    std::vector<Cover> covers;
    const QObjectList& stack = parent_.children();  // the lowest first
    for (const auto& [panel, focusTarget] : panels_()) {
        if (!panel || panel == leaving || panel->isHidden()) continue;
        for (qsizetype i = 0, top = stack.indexOf(panel); i < top; ++i) {
            auto* w = qobject_cast<QWidget*>(stack[i]);
            if (w && !w->isHidden() && w->geometry().intersects(panel->geometry())) covers.push_back({w, focusTarget});
        }
    }
    auto isCovered = [&covers](const QWidget* w) {
        return std::any_of(covers.begin(), covers.end(), [w](const Cover& c) { return c.widget == w; });
    };
    std::vector<QPointer<QWidget>> stillCovered;
    for (const QPointer<QWidget>& w : covered_) {
        if (!w) continue;
        if (isCovered(w)) stillCovered.push_back(w);
        else w->setEnabled(true);
    }
    for (const Cover& c : covers) {
        const bool known = std::find(stillCovered.begin(), stillCovered.end(), c.widget) != stillCovered.end();
        // Disabled by someone else: theirs to enable again.
        if (known || c.widget->testAttribute(Qt::WA_ForceDisabled)) continue;
        const QWidget* focus = QApplication::focusWidget();
        if (focus && (focus == c.widget || c.widget->isAncestorOf(focus))) c.focusTarget->setFocus(Qt::OtherFocusReason);
        c.widget->setEnabled(false);
        stillCovered.emplace_back(c.widget);
    }
    covered_ = std::move(stillCovered);
}

}  // namespace quivanel::window
