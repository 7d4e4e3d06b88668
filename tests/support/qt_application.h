#pragma once
// What every widget and window test needs from Qt: one offscreen application for the whole run,
// a window made active as for a user, and typing of any character (QTest's own key clicks know
// only ASCII).
#include "platform/widgets/reporting_application.h"

#include <QString>

class QWidget;

namespace quivanel::fixtures {

widgets::ReportingApplication& application();

// Shows the window and makes it the active one, so that focus changes as for a user.
void showActive(QWidget& window);

// Types each character as a key press with that text.
void typeText(QWidget& widget, const QString& text);

}  // namespace quivanel::fixtures
