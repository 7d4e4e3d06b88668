/*
 * Checks the CSV export in three layers: the text of one cell, a whole record set written to a
 * stream, and the replacement of a file on disk. csvCell() is tried alone, writeCsv() runs on rows
 * of a real embedded database but writes into a string, and writeWholeFile() gets small writers
 * made here. A failure therefore points to one layer.
 */
#include "platform/dataset/client_data_set.h"
#include "platform/firebird/connection.h"
#include "tests/support/test_database.h"
#include "window/csv_export.h"
#include "window/whole_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

using namespace quivanel;

// Every text cell is quoted, so that a reader splitting on a tab or a line break meets no cell
// that starts a formula; a leading formula character is kept text by the apostrophe as well.
TEST(CsvExport, TextCellsAreQuotedAndFormulasDefused) {
    // Empty and digits-only texts stay bare, and a quote inside a cell is doubled. The apostrophe
    // depends on the first character alone: "-1" gets it, while "a=b" and a tab or line break
    // further in do not. Letters such as \xE3 pass through as the single byte they are.
    struct Case { const char* value; const char* cell; };
    const Case cases[] = {
        {"Alfa", "\"Alfa\""},
        {"", ""},
        {"0001", "0001"},
        {"11222333000181", "11222333000181"},
        {"11.222.333/0001-81", "\"11.222.333/0001-81\""},
        {"Alfa; Beta", "\"Alfa; Beta\""},
        {"O \"Bom\"", "\"O \"\"Bom\"\"\""},
        {"linha\r\noutra", "\"linha\r\noutra\""},
        {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
        {"+55 11", "\"'+55 11\""},
        {"-1", "\"'-1\""},
        {"@SUM(A1)", "\"'@SUM(A1)\""},
        {"\tcmd", "\"'\tcmd\""},
        {"\rcmd", "\"'\rcmd\""},
        {"Alfa\t=1+1", "\"Alfa\t=1+1\""},
        {"Alfa\n@SUM(A1)", "\"Alfa\n@SUM(A1)\""},
        {"S\xE3o Paulo", "\"S\xE3o Paulo\""},
        {"a=b", "\"a=b\""},
        {" ", "\" \""},
    };
    for (const auto& c : cases) EXPECT_EQ(window::csvCell(c.value), c.cell) << c.value;
}

TEST(CsvExport, WritesEveryRowInTheRecordSetsOrderWithAHeader) {
    fixtures::TestDatabase db;
    // The codes are inserted in one order and the trade names sort in the other, so the expected
    // output shows that the export follows the query and not the key.
    db.runSql(
        "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA, CIDADE, PRAZO_PAGAMENTO) values ('0001', 'Zeta; Cia', "
        "'Zeta', 'S\xE3o Paulo', 30);\n"
        "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0002', '=1+1', 'Alfa \"A\"');\n");
    fb::Connection connection(db.embeddedSettings());
    ds::ClientDataSet set(ds::Provider(connection, "FORNECED", "CODIGO"),
                          "select CODIGO, NOME, NOMEFANTASIA, CIDADE, PRAZO_PAGAMENTO from FORNECED order by NOMEFANTASIA");
    set.open();
    std::ostringstream out;
    std::vector<std::size_t> told;
    // The callback gets the rows done so far and the total. For these two rows it is called once,
    // at the end.
    window::writeCsv(set, out, [&](std::size_t done, std::size_t total) {
        told.push_back(done);
        EXPECT_EQ(total, 2u);
    });
    // Supplier 0002 has neither city nor payment term, and both NULLs become empty cells, hence
    // the ";;" at the end of its line. The number 30 stays bare like the digits-only codes.
    EXPECT_EQ(out.str(),
              "\"CODIGO\";\"NOME\";\"NOMEFANTASIA\";\"CIDADE\";\"PRAZO_PAGAMENTO\"\r\n"
              "0002;\"'=1+1\";\"Alfa \"\"A\"\"\";;\r\n"
              "0001;\"Zeta; Cia\";\"Zeta\";\"S\xE3o Paulo\";30\r\n");
    EXPECT_EQ(told, std::vector<std::size_t>{2});
}

// The export goes through writeWholeFile: whatever goes wrong while writing, the file that was
// there stays whole and no temporary file is left beside it. A link planted in the temporary
// file's place is refused and its target untouched; an earlier export's leftover is replaced.
TEST(WholeFile, ReplacesTheFileOnlyOnceWrittenWhole) {
    namespace fs = std::filesystem;
    using window::WholeFile;
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("quivanel-whole-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path file = folder / "fornecedores.csv";
    const fs::path temporary = folder / "fornecedores.csv.gravando";
    auto contents = [](const fs::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    // Lies outside the folder, so that it does not count among the files expected there.
    const fs::path target = fs::temp_directory_path() / ("quivanel-whole-alvo-" + std::to_string(::getpid()));
    // plant prepares the temporary file's place before the export, left is what the export file
    // must hold afterwards, and files is the number of entries in the folder.
    struct Case {
        const char* name;
        std::function<void()> plant;
        std::function<void(std::ostream&)> write;
        WholeFile written;
        const char* left;
        int files;
    };
    auto writeNew = [](std::ostream& out) { out << "novo"; };
    // The two failures differ in how they show: one only sets the stream's state and returns
    // normally, the other leaves the writer by an exception. The planted link counts as a second
    // entry because it is refused and stays where it was.
    const Case cases[] = {
        {"written", [] {}, writeNew, WholeFile::written, "novo", 1},
        {"failed midway", [] {}, [](std::ostream& out) { out << "metade"; out.setstate(std::ios::badbit); },
         WholeFile::notWritten, "antigo", 1},
        {"thrown midway", [] {}, [](std::ostream& out) { out << "metade"; throw std::runtime_error("parou"); },
         WholeFile::notWritten, "antigo", 1},
        {"an earlier export's leftover", [&] { std::ofstream(temporary, std::ios::binary) << "sobra"; }, writeNew,
         WholeFile::written, "novo", 1},
        {"a planted link", [&] { fs::create_symlink(target, temporary); }, writeNew, WholeFile::linkRefused,
         "antigo", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(file, std::ios::binary) << "antigo";
        std::ofstream(target, std::ios::binary) << "alvo";
        c.plant();
        // This value stands if writeWholeFile() throws, so the case that throws passes whether the
        // exception comes through or is turned into a result.
        WholeFile written = WholeFile::notWritten;
        try {
            written = window::writeWholeFile(file, c.write);
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(contents(file), c.left);
        EXPECT_EQ(contents(target), "alvo");
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), c.files);
        // The comparison is exact: a file readable by group or others fails.
        if (written == WholeFile::written) {
            EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
        }
        // Takes away the planted link before the next round, not the file it points to; where
        // nothing is left it does nothing.
        fs::remove(temporary);
    }
    // The folder "falta" does not exist, which must come back as a result and not as an exception.
    EXPECT_EQ(window::writeWholeFile(folder / "falta" / "f.csv", writeNew), WholeFile::notWritten);
    fs::remove_all(folder);
    fs::remove(target);
}
