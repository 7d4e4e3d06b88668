#pragma once
// The one beep of the widgets, given when an edit refuses a character. Tests put a counter in
// place of the system beep.
#include <functional>

namespace quivanel::widgets {

void beep();

// An empty handler means the system beep. Returns the handler in force before.
std::function<void()> setBeepHandler(std::function<void()> handler);

}  // namespace quivanel::widgets
