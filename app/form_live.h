#pragma once
// The live view of the supplier window: with the register's own tables at the version that posts
// the event of a change, the supplier record set is read again by itself, within a moment of any
// workstation's commit, while the user only browses; while a supplier is edited nothing moves,
// and a notice on the editing panel tells at once when another workstation changed or deleted it.
// Without the event (tables missing or older, a server refusing the event port) the window works
// as without it, and says nothing.
#include "data/live_changes.h"
#include "platform/dataset/field.h"
#include "platform/firebird/events.h"
#include "platform/widgets/data_link.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <optional>

class QLabel;

namespace quivanel::data {
class TDM;
}

namespace quivanel::app {

class TFormFormulas;

class LiveView : public QObject {
    Q_OBJECT
public:
    // A child of `form`; `dm` outlives it.
    LiveView(TFormFormulas& form, data::TDM& dm);
    ~LiveView() override;

    QLabel* notice() const { return notice_; }

private:
    void tick();
    void stateChanged();
    bool connectionFree() const;
    bool mayReread() const;
    void checkEdited();

    data::TDM& dm_;
    QLabel* notice_;
    widgets::DataLink link_;
    QTimer timer_;
    fb::EventWait wait_;
    bool delivered_ = false;     // a delivery waits to be taken (written on the window thread only)
    bool rereadOwed_ = false;    // a change committed since the last re-read
    bool checkEdited_ = false;   // a change committed while a supplier is edited
    std::uint64_t armedOn_ = 0;  // the attachment the wait was last tried on
    std::optional<ds::Row> editedAsRead_;  // the supplier being edited, as it was when the editing began
};

}  // namespace quivanel::app
