// The error log as the window feeds it: after sign-in every reported error names the user and
// the workstation, and its text is written as it stands even where it holds the letters of the
// typed password (1234) or of the database password: no secret enters an error text, and masking
// them would reveal them.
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

TEST_F(ErrorLogWindow, AReportAfterSignInNamesUserAndWorkstationAndKeepsItsText) {
    startSignedIn();
    app.setMessageService(nullptr);  // the real report, its dialog closed as soon as it is up
    QString notice;
    const std::string failure = "falhou: (\"CODIGO\" = '1234'), CEP 01234-000, segredo9";
    QTimer::singleShot(0, [&failure] { throw std::runtime_error(failure); });
    QTimer::singleShot(0, [&notice] {
        auto* dialog = qobject_cast<widgets::ErrorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        notice = dialog->logNotice();
        dialog->accept();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notice.isEmpty(); }));

    const std::string text = logText();
    EXPECT_NE(text.find("  Usu\xE1rio: DEMO  Esta\xE7\xE3o: 01  M\xE1quina: "), std::string::npos) << text;
    EXPECT_NE(text.find("\n" + failure + "\n"), std::string::npos) << text;
}
