#include "platform/dataset/client_data_set.h"
#include "platform/firebird/connection.h"
#include "tests/support/test_database.h"
#include "window/csv_export.h"

#include <gtest/gtest.h>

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
