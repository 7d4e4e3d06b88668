#pragma once
// A control that a shown panel lies over takes neither the focus nor keys: it is disabled while
// covered (unless someone else disabled it, who then enables it again), and the focus, when it
// was in it, moves into the panel's control that takes it.
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <vector>

namespace quivanel::window {

class PanelCover {
public:
    // A panel among `parent`'s children, and its control that takes the focus; null while the
    // panel is not made yet.
    struct Panel {
        QWidget* panel;
        QWidget* focusTarget;
    };
    // `panels` tells the panels as they are when asked; `parent` outlives the cover.
    PanelCover(QWidget& parent, std::function<std::vector<Panel>()> panels)
        : parent_(parent), panels_(std::move(panels)) {}

    // Covers what the shown panels lie over now, and gives back what they no longer cover.
    // `leaving` counts as hidden.
    void update(const QWidget* leaving = nullptr);
    // Whether `widget` is disabled by a panel over it now.
    bool covers(const QWidget* widget) const {
        return std::find(covered_.begin(), covered_.end(), widget) != covered_.end();
    }

private:
    QWidget& parent_;
    std::function<std::vector<Panel>()> panels_;
    std::vector<QPointer<QWidget>> covered_;  // disabled by update
};

}  // namespace quivanel::window
