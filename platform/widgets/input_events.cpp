/*
 * Classifies Qt key and focus events by their key code or focus reason alone; neither function
 * changes the event or keeps state.
 */
#include "platform/widgets/input_events.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace quivanel::widgets {

bool isEnter(const QKeyEvent& event) { return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter; }

bool leavesForAnotherWindow(const QFocusEvent& event) {
    return event.reason() == Qt::ActiveWindowFocusReason || event.reason() == Qt::PopupFocusReason;
}

}  // namespace quivanel::widgets
