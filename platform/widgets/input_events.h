#pragma once
// What the controls read from the keyboard's and the focus's events, in one place.
class QFocusEvent;
class QKeyEvent;

namespace quivanel::widgets {

// Enter: the key or the keypad's.
bool isEnter(const QKeyEvent& event);

// Focus that goes to another window (a message box, a menu) comes back: the control is not left.
bool leavesForAnotherWindow(const QFocusEvent& event);

}  // namespace quivanel::widgets
