#include "tests/support/qt_application.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>

#include <memory>

namespace quivanel::fixtures {
namespace {

// The application lives from before the first test to after the last, and goes before the
// program's exit, where Qt's own globals are already gone.
struct ApplicationEnvironment : ::testing::Environment {
    int argc = 1;
    char name[16] = "quivanel_tests";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<widgets::ReportingApplication> app;

    void SetUp() override { app = std::make_unique<widgets::ReportingApplication>(argc, argv); }
    void TearDown() override { app.reset(); }
};

auto* const environment =
    static_cast<ApplicationEnvironment*>(::testing::AddGlobalTestEnvironment(new ApplicationEnvironment));

}  // namespace

widgets::ReportingApplication& application() { return *environment->app; }

void showActive(QWidget& window) {
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    // A window may close itself on its activation: a start-up that cannot go on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow() || !window.isVisible(); }));
}

void typeText(QWidget& widget, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&widget, &release);
    }
}

}  // namespace quivanel::fixtures
