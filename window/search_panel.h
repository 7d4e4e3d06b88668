#pragma once
// The search panel over the editing panel: every change of the search text makes current the
// first supplier whose ordering column is equal to or after it, and the grid below lists the
// suppliers around it. Enter or Esc ends the search on the supplier found.
#include <QFrame>

#include <functional>

class QLineEdit;

namespace quivanel::ds {
class DataSource;
}
namespace quivanel::widgets {
class DBGrid;
}

namespace quivanel::window {

class SearchPanel : public QFrame {
    Q_OBJECT
public:
    explicit SearchPanel(QWidget* parent);

    void bind(ds::DataSource* source);

    // What the window does when the search ends (Esc in the search text, Enter or Esc in the
    // grid): its buttons enabled again and the focus on the editing panel. The panel hides itself
    // afterwards.
    std::function<void()> onLeave;

    QLineEdit* Edit1;
    widgets::DBGrid* DBGrid1;

private:
    void search(const QString& text);
    void leave();

    ds::DataSource* source_ = nullptr;
};

}  // namespace quivanel::window
