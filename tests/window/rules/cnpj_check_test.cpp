#include "platform/dataset/sql_query.h"
#include "platform/firebird/connection.h"
#include "platform/firebird/error.h"
#include "tests/support/test_database.h"
#include "window/rules/cnpj_check.h"

#include <gtest/gtest.h>

using namespace quivanel;

// A connection that cannot reach any database: whatever the check decides without asking the
// database, it decides without touching this.
TEST(VerificaCnpj, DecidesIncompleteOrEmptyTextsWithoutTheDatabase) {
    fb::ConnectionSettings nowhere;
    nowhere.vendorLib = "/nonexistent/libfbclient.so.2";
    fb::Connection connection(nowhere);
    ds::SqlQuery query(connection);
    struct Case { const char* typed; bool acceptable; };
    for (auto [typed, acceptable] : {Case{"", true}, Case{"  ./-  ", true}, Case{"1122233300018", false},
                                     Case{"112223330001811", false}, Case{"11.222.333/0001-82", false}}) {
        EXPECT_EQ(window::VerificaCNPJ(typed, query, "0001"), acceptable) << typed;
    }
    EXPECT_FALSE(connection.connected());
    // A full, valid CNPJ does ask the database.
    EXPECT_THROW(window::VerificaCNPJ("11.222.333/0001-81", query, "0001"), fb::Error);
}

TEST(VerificaCnpj, OneCnpjWithOrWithoutPunctuationBelongsToOneSupplier) {
    fixtures::TestDatabase db;
    db.runSql("insert into FORNECED (CODIGO, CNPJ) values ('0001', '11.222.333/0001-81');\n"
              "insert into FORNECED (CODIGO, CNPJ) values ('0002', '12ABC34501DE35');\n");
    fb::Connection connection(db.embeddedSettings());
    ds::SqlQuery query(connection);
    EXPECT_TRUE(window::VerificaCNPJ("11222333000181", query, "0001"));   // its own
    EXPECT_FALSE(window::VerificaCNPJ("11222333000181", query, "0003"));  // another's, typed bare
    EXPECT_FALSE(window::VerificaCNPJ("12.abc.345/01de-35", query, "0003"));
    EXPECT_TRUE(window::VerificaCNPJ("12.ABC.345/01DE-35", query, "0002"));
    EXPECT_TRUE(query.active());  // left open for the next user to close
}
