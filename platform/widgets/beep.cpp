/*
 * Routes each beep through one replaceable handler shared by the whole program.
 */
#include "platform/widgets/beep.h"

#include <QApplication>

#include <utility>

namespace quivanel::widgets {
namespace {

// Built on the first call, so static initializers elsewhere can already use it.
std::function<void()>& handler() {
    static std::function<void()> current;
    return current;
}

}  // namespace

void beep() {
    if (handler()) handler()();
    else QApplication::beep();
}

std::function<void()> setBeepHandler(std::function<void()> replacement) {
    return std::exchange(handler(), std::move(replacement));
}

}  // namespace quivanel::widgets
