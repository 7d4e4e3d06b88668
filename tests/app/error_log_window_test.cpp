// The error log as the window feeds it: after sign-in every reported error names the user and
// the workstation, and neither the database password nor the typed password reaches the file.
#include "platform/widgets/error_dialog.h"
#include "platform/widgets/error_log.h"
#include "tests/app/form_fixture.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <sstream>

using namespace quivanel;

namespace {

struct ErrorLogWindow : fixtures::FormFixture {
    ErrorLogWindow() {
        // Before the program's log is first asked for its place, which is then kept for the run.
        static QTemporaryDir appData;
        qputenv("XDG_DATA_HOME", appData.path().toLocal8Bit());
        accountUser = "SYSDBA";
        accountPassword = "Segredo9";  // the embedded engine does not check it
    }

    std::string logText() const {
        std::ifstream in(widgets::errorLog().file(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

}  // namespace

TEST_F(ErrorLogWindow, AReportAfterSignInNamesUserAndWorkstationAndNoPassword) {
    startSignedIn();
    app.setMessageService(nullptr);  // the real report, its dialog closed as soon as it is up
    QString notice;
    QTimer::singleShot(0, [] { throw std::runtime_error("falhou: Segredo9 / 1234"); });  // as if a layer leaked them
    QTimer::singleShot(0, [&notice] {
        auto* dialog = qobject_cast<widgets::ErrorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        notice = dialog->logNotice();
        dialog->accept();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notice.isEmpty(); }));

    const std::string text = logText();
    EXPECT_NE(text.find("  Usu\xE1rio: DEMO  Esta\xE7\xE3o: 01  M\xE1quina: "), std::string::npos) << text;
    EXPECT_NE(text.find("\nfalhou: **** / ****\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Segredo9"), std::string::npos);
    EXPECT_EQ(text.find("1234"), std::string::npos);
}
