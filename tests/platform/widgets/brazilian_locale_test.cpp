// On a machine whose locale is not Brazilian (C.UTF-8, common on fresh installations), the file
// dialog of the exports still shows its types, dates and sizes as in Brazil, and so does QLocale.
#include "platform/widgets/qt_translations.h"
#include "tests/support/qt_application.h"
#include "tests/support/scratch_folder.h"

#include <QDateTime>
#include <QFileSystemModel>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace quivanel;

TEST(BrazilianLocale, FileDialogsListAndQLocaleWriteAsInBrazilWhateverTheMachinesLocale) {
    widgets::installQtTranslations(fixtures::application());

    EXPECT_EQ(QLocale().toString(1234.5, 'f', 2), QStringLiteral("1.234,50"));
    EXPECT_EQ(QLocale().toString(QDate(2026, 12, 18), QLocale::ShortFormat), QStringLiteral("18/12/2026"));

    namespace fs = std::filesystem;
    const fs::path folder = fixtures::makeScratchFolder("quivanel-locale");
    fs::create_directory(folder / "pasta");
    std::ofstream(folder / "lista.csv") << std::string(1536, 'x');
    const std::chrono::sys_seconds when{std::chrono::seconds(QDateTime(QDate(2026, 12, 18), QTime(14, 5)).toSecsSinceEpoch())};
    for (const char* name : {"pasta", "lista.csv"}) fs::last_write_time(folder / name, std::chrono::file_clock::from_sys(when));
    QFileSystemModel files;  // what the file dialog lists
    const QModelIndex root = files.setRootPath(QString::fromStdString(folder.string()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return files.rowCount(root) == 2; }, 5000));
    auto cell = [&](const char* name, int column) {
        const QModelIndex entry = files.index(QString::fromStdString((folder / name).string()));
        return files.data(entry.siblingAtColumn(column)).toString();
    };
    EXPECT_EQ(cell("pasta", 2), QStringLiteral("Pasta"));
    EXPECT_EQ(cell("pasta", 3), QStringLiteral("18/12/2026 14:05"));
    EXPECT_EQ(cell("lista.csv", 1), QStringLiteral("1,50 KiB"));
    EXPECT_EQ(files.headerData(3, Qt::Horizontal).toString(), QString::fromUtf8("Data de modificação"));
    fs::remove_all(folder);
}

// The machine's locale as on a fresh installation, then the program's choice before the test
// environment makes the application, as the program makes its choice before its application.
int main(int argc, char** argv) {
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::setenv("LANG", "C.UTF-8", 1);
    widgets::useBrazilianLocale();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
