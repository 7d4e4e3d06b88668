#pragma once
// The record navigator: ten buttons running first, prior, next, last, insert, delete, edit,
// store, cancel and re-read on the data source's record set, each enabled only where it can act:
// moving back away from the first record, on from the last, insert and re-read while the record
// set is open, delete when it has a record, edit while browsing, store and cancel while editing. Its buttons never take the focus, so the edit being typed in keeps it. A delete
// asks "Delete record?" first. Errors of the operations go to the general error report.
#include "platform/widgets/data_link.h"
#include "platform/widgets/navigator_glyphs.h"

#include <QWidget>

#include <array>
#include <functional>

class QToolButton;

namespace quivanel::widgets {

class DBNavigator : public QWidget {
    Q_OBJECT
public:
    explicit DBNavigator(QWidget* parent = nullptr);

    void bind(ds::DataSource* source);
    ds::DataSource* dataSource() const { return link_.dataSource(); }

    QToolButton* button(NavigatorButton which) const { return buttons_[static_cast<std::size_t>(which)]; }

    // Asked after "Delete record?" was confirmed, when set: false keeps the record.
    std::function<bool()> confirmDeleteToo;

private:
    void run(NavigatorButton which);
    void updateButtons();

    DataLink link_;
    std::array<QToolButton*, kNavigatorButtonCount> buttons_{};
};

}  // namespace quivanel::widgets
