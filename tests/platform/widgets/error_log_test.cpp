#include "platform/firebird/error.h"
#include "platform/widgets/error_dialog.h"
#include "platform/widgets/error_log.h"
#include "platform/widgets/qt_message_service.h"
#include "tests/platform/widgets/widgets_fixture.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <fstream>
#include <regex>
#include <sstream>

using namespace quivanel;
using namespace quivanel::widgets;
namespace fs = std::filesystem;

namespace {

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct ErrorLogFile : ::testing::Test {
    QTemporaryDir dir;
    fs::path file = fs::path(dir.path().toStdString()) / "logs" / "erros.log";
};

}  // namespace

TEST_F(ErrorLogFile, AnEntryHoldsTheTimeTheSessionTheSentenceAndTheDetails) {
    ErrorLog log(file);
    ASSERT_TRUE(log.append({"Antes da identifica\xE7\xE3o.", ""}));
    log.setSession("DEMO", "01");
    ASSERT_TRUE(log.append({"O banco de dados recusou a opera\xE7\xE3o.", "linha 1\nlinha 2"}));

    const std::string text = contents(file);
    const std::regex entry(
        "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  Usu\xE1rio: (.*)  Esta\xE7\xE3o: (.*)  M\xE1quina: .+\n"
        "([^\n]*)\n");
    std::vector<std::smatch> entries(std::sregex_iterator(text.begin(), text.end(), entry), std::sregex_iterator());
    ASSERT_EQ(entries.size(), 2u) << text;
    EXPECT_EQ(entries[0][1], "(n\xE3o identificado)");
    EXPECT_EQ(entries[0][2], "(nenhuma)");
    EXPECT_EQ(entries[1][1], "DEMO");
    EXPECT_EQ(entries[1][2], "01");
    EXPECT_EQ(entries[1][3], "O banco de dados recusou a opera\xE7\xE3o.");
    EXPECT_NE(text.find("recusou a opera\xE7\xE3o.\nlinha 1\nlinha 2\n\n"), std::string::npos);
    EXPECT_EQ(fs::status(file).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
    EXPECT_EQ(fs::status(file.parent_path()).permissions(), fs::perms::owner_all);
}

// No secret enters an error text, so the log writes every text as it stands: masking the sign-in
// password 1234 would turn the engine's value and a CEP into ones that tell it.
TEST_F(ErrorLogFile, TextsAreWrittenAsTheyStand) {
    ErrorLog log(file);
    const std::string details = "violation of PRIMARY or UNIQUE KEY constraint on table \"FORNECED\"\n"
                                "Problematic key value is (\"CODIGO\" = '1234')\nCEP 01234-000, a a A";
    ASSERT_TRUE(log.append({"O banco de dados recusou o fornecedor 1234.", details}));
    EXPECT_NE(contents(file).find("recusou o fornecedor 1234.\n" + details + "\n\n"), std::string::npos) << contents(file);
}

// A link planted where the log goes is refused, its target untouched, and the user is told which
// file it is; once it is gone the log is written again, for its owner alone.
TEST_F(ErrorLogFile, APlantedLinkIsRefusedAndNamed) {
    fs::create_directories(file.parent_path());
    const fs::path target = fs::path(dir.path().toStdString()) / "alvo.txt";
    std::ofstream(target, std::ios::binary) << "alvo";
    fs::create_symlink(target, file);
    ErrorLog log(file);
    EXPECT_FALSE(log.append({"erro", "detalhe"}));
    EXPECT_EQ(contents(target), "alvo");
    EXPECT_NE(log.refusal().find(file.string() + " \xE9 um link simb\xF3lico"), std::string::npos) << log.refusal();

    fs::remove(file);
    EXPECT_TRUE(log.append({"erro", "detalhe"}));
    EXPECT_EQ(log.refusal(), "");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(ErrorLogFile, AFullFileBecomesTheOnePreviousFileAndBothStayBelowTheLimit) {
    constexpr std::uintmax_t limit = 2000;
    ErrorLog log(file, limit);
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(log.append({"erro " + std::to_string(i), std::string(40, 'x')}));
    EXPECT_LE(fs::file_size(file), limit);
    EXPECT_LE(fs::file_size(log.previousFile()), limit);
    EXPECT_GT(fs::file_size(log.previousFile()), limit / 2);
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 2);
    const std::string current = contents(file), previous = contents(log.previousFile());
    EXPECT_NE(current.find("erro 59\n"), std::string::npos);
    EXPECT_EQ(previous.find("erro 59\n"), std::string::npos);
    EXPECT_EQ((current + previous).find("erro 0\n"), std::string::npos);  // gone with the second turn

    // However long the server's text, one entry takes a small part of the file.
    ASSERT_TRUE(log.append({"enorme", std::string(10 * limit, 'y')}));
    EXPECT_LE(fs::file_size(file), limit);
    EXPECT_NE(contents(file).find("enorme\nyyy"), std::string::npos);
}

TEST_F(ErrorLogFile, ALogThatCannotBeWrittenSaysSo) {
    fs::create_directories(file);  // a folder where the file should be
    EXPECT_FALSE(ErrorLog(file).append({"erro", ""}));
    EXPECT_FALSE(ErrorLog({}).append({"erro", ""}));
}

// The general error report, with its real dialog: the entry is written and the dialog says where.
TEST(ErrorReportLog, TheReportLogsTheErrorAndTellsWhereTheLogIs) {
    widgets::testing::application();
    static QTemporaryDir appData;  // before the program's log is first asked for its place
    qputenv("XDG_DATA_HOME", appData.path().toLocal8Bit());
    const fs::path file = errorLog().file();
    ASSERT_EQ(file.string().rfind(appData.path().toStdString(), 0), 0u) << file;

    QString notice;
    QTimer::singleShot(0, [&notice] {
        auto* dialog = qobject_cast<ErrorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        notice = dialog->logNotice();
        dialog->accept();
    });
    QtMessageService().errorReport(fb::Error(fb::ErrorKind::Unavailable, "attach", "Unable to complete network request", {335544721}));

    EXPECT_EQ(notice, QStringLiteral("Este erro foi registrado para o suporte em ") + QString::fromStdString(file.string()));
    const std::string text = contents(file);
    EXPECT_NE(text.find("N\xE3o foi poss\xEDvel conectar ao servidor do banco de dados.\n"
                        "Unable to complete network request\nC\xF3" "digos do servidor: 335544721\n"),
              std::string::npos)
        << text;

    // A link planted in the log's place: the report names it instead, and writes nothing through it.
    const fs::path target = fs::path(appData.path().toStdString()) / "alvo.txt";
    std::ofstream(target, std::ios::binary) << "alvo";
    fs::remove(file);
    fs::create_symlink(target, file);
    notice.clear();
    QTimer::singleShot(0, [&notice] {
        auto* dialog = qobject_cast<ErrorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        notice = dialog->logNotice();
        dialog->accept();
    });
    QtMessageService().errorReport(fb::Error(fb::ErrorKind::Unavailable, "attach", "Unable to complete network request", {335544721}));
    EXPECT_TRUE(notice.startsWith(QStringLiteral("O erro n\u00E3o foi registrado para o suporte: ") +
                                  QString::fromStdString(file.string()) + QStringLiteral(" \u00E9 um link simb\u00F3lico")))
        << notice.toStdString();
    EXPECT_EQ(contents(target), "alvo");
    fs::remove(file);
}

TEST(ErrorReportLog, ADialogForAnUnloggedErrorNamesNoLog) {
    widgets::testing::application();
    ErrorDialog dialog({"erro", ""});
    EXPECT_TRUE(dialog.logNotice().isEmpty());
}
