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

TEST(CsvExport, CellsAreQuotedAndFormulasDefused) {
    struct Case { const char* value; const char* cell; };
    const Case cases[] = {
        {"Alfa", "Alfa"},
        {"", ""},
        {"Alfa; Beta", "\"Alfa; Beta\""},
        {"O \"Bom\"", "\"O \"\"Bom\"\"\""},
        {"linha\r\noutra", "\"linha\r\noutra\""},
        {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
        {"+55 11", "'+55 11"},
        {"-1", "'-1"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tcmd", "'\tcmd"},
        {"\rcmd", "\"'\rcmd\""},
        {"S\xE3o Paulo", "S\xE3o Paulo"},
        {"a=b", "a=b"},
    };
    for (const auto& c : cases) EXPECT_EQ(window::csvCell(c.value), c.cell) << c.value;
}

TEST(CsvExport, WritesEveryRowInTheRecordSetsOrderWithAHeader) {
    fixtures::TestDatabase db;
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
    window::writeCsv(set, out, [&](std::size_t done, std::size_t total) {
        told.push_back(done);
        EXPECT_EQ(total, 2u);
    });
    EXPECT_EQ(out.str(),
              "CODIGO;NOME;NOMEFANTASIA;CIDADE;PRAZO_PAGAMENTO\r\n"
              "0002;'=1+1;\"Alfa \"\"A\"\"\";;\r\n"
              "0001;\"Zeta; Cia\";Zeta;S\xE3o Paulo;30\r\n");
    EXPECT_EQ(told, std::vector<std::size_t>{2});
}

// The export goes through writeWholeFile: whatever goes wrong while writing, the file that was
// there stays whole and no temporary file is left beside it.
TEST(WholeFile, ReplacesTheFileOnlyOnceWrittenWhole) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("quivanel-whole-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path file = folder / "fornecedores.csv";
    auto contents = [](const fs::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    struct Case {
        const char* name;
        std::function<void(std::ostream&)> write;
        bool written;
        const char* left;
    };
    const Case cases[] = {
        {"written", [](std::ostream& out) { out << "novo"; }, true, "novo"},
        {"failed midway", [](std::ostream& out) { out << "metade"; out.setstate(std::ios::badbit); }, false, "antigo"},
        {"thrown midway", [](std::ostream& out) { out << "metade"; throw std::runtime_error("parou"); }, false,
         "antigo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(file, std::ios::binary) << "antigo";
        bool written = false;
        try {
            written = window::writeWholeFile(file, c.write);
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(contents(file), c.left);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    }
    EXPECT_FALSE(window::writeWholeFile(folder / "falta" / "f.csv", [](std::ostream& out) { out << "x"; }));
    fs::remove_all(folder);
}
