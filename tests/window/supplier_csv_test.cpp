#include "data/table_columns.h"
#include "platform/dataset/client_data_set.h"
#include "platform/firebird/connection.h"
#include "tests/support/test_database.h"
#include "window/csv_export.h"
#include "window/supplier_csv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using namespace quivanel;

// The register's columns under the window's labels, in the record set's order, and below them
// exactly the rows writeCsv writes (a cell with a line break included).
TEST(SupplierCsv, HeadsTheColumnsWithTheWindowsLabels) {
    fixtures::TestDatabase db;
    db.runSql(
        "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA, COMPLEMENTO, PRAZO_PAGAMENTO) values ('0001', "
        "'Linha\r\nQuebrada', 'Alfa', 'Centro', 30);\n"
        "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0002', '=1+1', 'Beta; Cia');\n");
    fb::Connection connection(db.embeddedSettings());
    ds::ClientDataSet whole(ds::Provider(connection, "FORNECED", "CODIGO"),
                            "select " + data::supplierColumnList() + " from FORNECED order by CODIGO");
    whole.open();
    std::ostringstream titled, plain;
    std::size_t told = 0;
    window::writeSupplierCsv(whole, titled, [&](std::size_t done, std::size_t) { told = done; });
    window::writeCsv(whole, plain);
    const std::string header = titled.str().substr(0, titled.str().find("\r\n"));
    EXPECT_EQ(header,
              "\"C\xF3" "digo\";\"Fornecedor\";\"Nome Fantasia\";\"Endere\xE7o\";\"Bairro\";\"CEP\";\"Cidade\";"
              "\"Estado\";\"Tel\";\"Fax\";\"E-Mail\";\"Site\";\"CNPJ\";\"I.E\";\"I.M\";\"Prazo de Pagamento\"");
    EXPECT_EQ(titled.str().substr(header.size()), plain.str().substr(plain.str().find("\r\n")));
    EXPECT_EQ(told, 2u);

    // Another order of columns keeps its order; a column without a label keeps its name.
    ds::ClientDataSet some(ds::Provider(connection, "FORNECED", "CODIGO"),
                           "select PRAZO_PAGAMENTO, COMPLEMENTO, CODIGO, 1 as EXTRA from FORNECED order by CODIGO");
    some.open();
    std::ostringstream out;
    window::writeSupplierCsv(some, out);
    EXPECT_EQ(out.str(),
              "\"Prazo de Pagamento\";\"Bairro\";\"C\xF3" "digo\";\"EXTRA\"\r\n30;\"Centro\";0001;1\r\n;;0002;1\r\n");
}

// A file that stops taking bytes after the header (a full disk) leaves the stream failed, so that
// the export is not taken for written.
TEST(SupplierCsv, AWriteRefusedAfterTheHeaderFailsTheStream) {
    struct TakesOnly : std::streambuf {
        std::string taken;
        std::size_t room;
        explicit TakesOnly(std::size_t r) : room(r) {}
        int_type overflow(int_type c) override {
            if (taken.size() == room) return traits_type::eof();
            taken += traits_type::to_char_type(c);
            return c;
        }
    };
    fixtures::TestDatabase db;
    db.runSql("insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0001', 'Alfa', 'Alfa');\n");
    fb::Connection connection(db.embeddedSettings());
    ds::ClientDataSet set(ds::Provider(connection, "FORNECED", "CODIGO"), "select CODIGO, NOME from FORNECED");
    set.open();
    TakesOnly file(24);
    std::ostream out(&file);
    window::writeSupplierCsv(set, out);
    EXPECT_TRUE(out.bad());
    EXPECT_EQ(file.taken, "\"C\xF3" "digo\";\"Fornecedor\"\r\n0");
}
