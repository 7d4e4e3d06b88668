// The register's own tables: the install script, the history the trigger on FORNECED writes for any
// program's changes, who it records, the merge's row, and reading it back as the panel shows it.
#include "data/duplicate_suppliers.h"
#include "data/history_read.h"
#include "data/history_schema.h"
#include "data/live_changes.h"
#include "data/supplier_merge.h"
#include "data/table_columns.h"
#include "platform/firebird/connection.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "tests/support/history_tables.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace quivanel;

namespace {

// What a query gives, each row as "a|b|c" ("<null>" for NULL).
std::vector<std::string> rowsOf(const fixtures::TestDatabase& db, const std::string& sql, const fb::Params& params = {}) {
    fb::Connection reader(db.embeddedSettings());
    fb::Transaction t = reader.startTransaction(fb::TransactionKind::ReadOnly);
    fb::Statement s(t, sql);
    s.execute(params);
    std::vector<std::string> rows;
    while (s.fetch()) {
        std::string row;
        for (std::size_t c = 0; c < s.columns().size(); ++c) {
            const fb::Value v = s.value(c);
            row += (c ? "|" : "") + (fb::isNull(v)                          ? std::string("<null>")
                                     : std::holds_alternative<std::string>(v) ? std::get<std::string>(v)
                                                                            : std::to_string(std::get<std::int64_t>(v)));
        }
        rows.push_back(row);
    }
    return rows;
}

// The columns of every table but the register's own, as the catalogue holds them.
std::vector<std::string> suiteColumns(const fixtures::TestDatabase& db) {
    return rowsOf(db,
                  "select trim(RDB$RELATION_NAME) || '.' || trim(RDB$FIELD_NAME) || ' ' || RDB$FIELD_SOURCE "
                  "from RDB$RELATION_FIELDS where RDB$RELATION_NAME not starting with 'QUIVANEL_' and "
                  "RDB$SYSTEM_FLAG = 0 order by 1");
}

struct History : ::testing::Test {
    fixtures::TestDatabase db;
    void SetUp() override { fixtures::installHistoryTables(db.file()); }

    // "operation user workstation" of each change of `code`, oldest first.
    std::vector<std::string> changes(const std::string& code) {
        return rowsOf(db, "select OPERACAO || ' ' || coalesce(USUARIO, '<null>') || ' ' || coalesce(ESTACAO, '<null>') "
                          "from QUIVANEL_HIST_FORNECED where CODIGO = ? order by ID",
                      {code});
    }
    // "FIELD|before|after" of the change `id`, sorted.
    std::vector<std::string> fields(std::int64_t id) {
        std::vector<std::string> rows =
            rowsOf(db, "select CAMPO, ANTES, DEPOIS from QUIVANEL_HIST_CAMPO where ALTERACAO = ?", {id});
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    std::vector<std::int64_t> changeIds(const std::string& code) {
        std::vector<std::int64_t> ids;
        for (const std::string& id : rowsOf(db, "select ID from QUIVANEL_HIST_FORNECED where CODIGO = ? order by ID", {code}))
            ids.push_back(std::stoll(id));
        return ids;
    }
};

}  // namespace

TEST(HistoryInstall, TwiceFromNothingAddsOnlyItsOwnTablesAndTheProgramFindsTheLatestVersion) {
    fixtures::TestDatabase db;
    const std::vector<std::string> before = suiteColumns(db);
    {
        fb::Connection connection(db.embeddedSettings());
        EXPECT_EQ(data::installedHistoryVersion(connection), 0);
    }
    fixtures::installHistoryTables(db.file());
    EXPECT_EQ(suiteColumns(db), before);
    fb::Connection connection(db.embeddedSettings());
    EXPECT_EQ(data::installedHistoryVersion(connection), data::kScriptVersion);
}

TEST_F(History, RunningTheScriptAgainKeepsTheRowsAndALaterVersion) {
    db.runSql("insert into FORNECED (CODIGO, NOME) values ('0001', 'Alfa');\n"
              "update QUIVANEL_VERSAO set VERSAO = 4;\n");
    fixtures::installHistoryTables(db.file());
    EXPECT_EQ(changes("0001"), (std::vector<std::string>{"I SYSDBA <null>"}));
    EXPECT_EQ(rowsOf(db, "select VERSAO from QUIVANEL_VERSAO"), (std::vector<std::string>{"4"}));
}

// A database at version 1, before the event of a change: the script brings it to the latest, keeping the
// history, and from then on a change posts the event beside writing its history.
TEST_F(History, AVersionOneDatabaseTakesTheEventKeepingItsRows) {
    db.runSql("insert into FORNECED (CODIGO, NOME) values ('0001', 'Alfa');\n"
              "drop trigger QUIVANEL_EVENTO_FORNECED_AIUD;\n"
              "update QUIVANEL_VERSAO set VERSAO = 1;\n");
    fixtures::installHistoryTables(db.file());
    EXPECT_EQ(rowsOf(db, "select VERSAO from QUIVANEL_VERSAO"),
              (std::vector<std::string>{std::to_string(data::kScriptVersion)}));
    EXPECT_EQ(changes("0001"), (std::vector<std::string>{"I SYSDBA <null>"}));
    EXPECT_EQ(rowsOf(db, "select count(*) from RDB$TRIGGERS where RDB$TRIGGER_NAME = 'QUIVANEL_EVENTO_FORNECED_AIUD'"),
              (std::vector<std::string>{"1"}));
}

// Another program of the suite, on a plain connection of its own: NULLs, the longest texts and
// every byte but NUL go in, change and go out, and the history holds each value as stored.
TEST_F(History, AnyValueAnotherProgramWritesIsRecordedAsStored) {
    const std::map<std::string, std::size_t> capacity = {
        {"CODIGO", 4}, {"NOME", 40}, {"NOMEFANTASIA", 40}, {"ENDERECO", 40}, {"COMPLEMENTO", 40}, {"CEP", 10},
        {"CIDADE", 30}, {"ESTADO", 2}, {"TEL", 30}, {"FAX", 20}, {"E_MAIL", 40}, {"SITE", 40}, {"CNPJ", 20},
        {"IE", 20}, {"IM", 20}};
    // Each text column filled to its capacity, the bytes 1 to 255 running on through the columns.
    auto longest = [&](unsigned char first) {
        std::map<std::string, std::string> values;
        unsigned byte = first;
        for (const auto& [column, size] : capacity) {
            std::string text;
            for (std::size_t i = 0; i < size; ++i, byte = byte % 255 + 1) text += static_cast<char>(byte);
            values[column] = column == "CODIGO" ? "0001" : text;
        }
        return values;
    };
    const auto first = longest(1), second = longest(200);
    std::string columns, marks, sets;
    fb::Params insertParams, updateParams;
    for (const auto& [column, value] : first) {
        if (column == "CODIGO") continue;
        columns += ", " + column;
        marks += ", ?";
        sets += std::string(sets.empty() ? "" : ", ") + column + " = ?";
        insertParams.push_back(value);
        updateParams.push_back(second.at(column));
    }
    fb::Connection other(db.embeddedSettings());
    other.executeDirect("insert into FORNECED (CODIGO" + columns + ", PRAZO_PAGAMENTO) values ('0001'" + marks + ", -2147483648)",
                        insertParams);
    other.executeDirect("update FORNECED set " + sets + ", PRAZO_PAGAMENTO = 2147483647 where CODIGO = '0001'", updateParams);
    other.executeDirect("update FORNECED set " + sets + " where CODIGO = '0001'", updateParams);  // changes nothing
    std::string nulls;
    for (const auto& [column, value] : first)
        if (column != "CODIGO") nulls += std::string(nulls.empty() ? "" : ", ") + column + " = null";
    other.executeDirect("update FORNECED set " + nulls + ", PRAZO_PAGAMENTO = null where CODIGO = '0001'");
    other.executeDirect("insert into FORNECED (CODIGO) values ('0002')");
    other.executeDirect("delete from FORNECED");

    EXPECT_EQ(changes("0001"), (std::vector<std::string>{"I SYSDBA <null>", "A SYSDBA <null>", "A SYSDBA <null>",
                                                         "E SYSDBA <null>"}));
    const std::vector<std::int64_t> ids = changeIds("0001");
    ASSERT_EQ(ids.size(), 4u);
    std::vector<std::string> inserted{"CODIGO|<null>|0001"}, updated, emptied, deleted{"CODIGO|0001|<null>"};
    for (const auto& [column, value] : first) {
        if (column == "CODIGO") continue;
        inserted.push_back(column + "|<null>|" + value);
        updated.push_back(column + "|" + value + "|" + second.at(column));
        emptied.push_back(column + "|" + second.at(column) + "|<null>");
    }
    inserted.push_back("PRAZO_PAGAMENTO|<null>|-2147483648");
    updated.push_back("PRAZO_PAGAMENTO|-2147483648|2147483647");
    emptied.push_back("PRAZO_PAGAMENTO|2147483647|<null>");
    std::sort(inserted.begin(), inserted.end());
    std::sort(updated.begin(), updated.end());
    std::sort(emptied.begin(), emptied.end());
    EXPECT_EQ(fields(ids[0]), inserted);
    EXPECT_EQ(fields(ids[1]), updated);
    EXPECT_EQ(fields(ids[2]), emptied);
    EXPECT_EQ(fields(ids[3]), deleted);
    EXPECT_EQ(changes("0002"), (std::vector<std::string>{"I SYSDBA <null>", "E SYSDBA <null>"}));
}

// The program's attachment records its signed-in user and workstation, on every attachment it
// makes after the sign-in; another attachment keeps recording the database user.
TEST_F(History, TheSignedInUserIsRecordedAfterEveryAttachAndOthersAsTheDatabaseUser) {
    fb::Connection program(db.embeddedSettings()), other(db.embeddedSettings());
    program.executeDirect("insert into FORNECED (CODIGO, NOME) values ('0001', 'Antes')");
    data::setHistorySession(program, "MARIA DA SILVA", "07");  // attached: at once
    program.executeDirect("update FORNECED set NOME = 'Um' where CODIGO = '0001'");
    program.close();
    program.executeDirect("update FORNECED set NOME = 'Dois' where CODIGO = '0001'");  // attached again
    program.forgetLostAttachment();
    program.executeDirect("update FORNECED set NOME = 'Tres' where CODIGO = '0001'");
    other.executeDirect("update FORNECED set NOME = 'Quatro' where CODIGO = '0001'");
    program.executeDirect("delete from FORNECED where CODIGO = '0001'");
    EXPECT_EQ(changes("0001"),
              (std::vector<std::string>{"I SYSDBA <null>", "A MARIA DA SILVA 07", "A MARIA DA SILVA 07",
                                        "A MARIA DA SILVA 07", "A SYSDBA <null>", "E MARIA DA SILVA 07"}));
}

TEST_F(History, AMergeRecordsTheSupplierKeptAndTheRowsMovedBesideTheDeletion) {
    db.runSql("insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0001', 'Alfa Ltda', 'Alfa');\n"
              "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0002', 'Alfa Velha Ltda', 'Alfa Velha');\n"
              "insert into NFISCAL (NUMERO, FORNECEDOR) values (1, 'Alfa Velha');\n"
              "insert into NFISCAL (NUMERO, FORNECEDOR) values (2, 'ALFA VELHA');\n"
              "insert into COMPEDID (PEDIDO, ITEM, FORNECEDOR) values (1, 1, 'Alfa Velha');\n");
    fb::Connection program(db.embeddedSettings());
    data::setHistorySession(program, "DEMO", "01");
    const std::vector<data::ReadSupplier> read = data::readSuppliers(program);
    ASSERT_EQ(read.size(), 2u);
    data::mergeSupplier(program, read[0].facts.code == "0001" ? read[0] : read[1],
                        read[0].facts.code == "0002" ? read[0] : read[1]);

    EXPECT_EQ(rowsOf(db, "select j.CODIGO, j.CODIGO_MANTIDO, j.NOMEFANTASIA_MANTIDO, j.NFISCAL, j.COMPRAS, j.ESTLOTE, "
                         "j.MOVEST, j.COMPEDID, h.OPERACAO, h.USUARIO from QUIVANEL_HIST_JUNCAO j "
                         "join QUIVANEL_HIST_FORNECED h on h.ID = j.ALTERACAO"),
              (std::vector<std::string>{"0002|0001|Alfa|2|0|0|0|1|E|DEMO"}));
    // Found by its old trade name, in any letter case, with the merge's two rows after its fields.
    const std::vector<data::HistoryRow> found = data::findInHistory(program, "alfa velha");
    ASSERT_EQ(found.size(), 8u);  // the merge: 3 columns and 2 rows of its own; the insertion: 3 columns
    EXPECT_EQ(found[0].operation, "Jun\xE7\xE3o");
    EXPECT_EQ(found[0].field, "C\xF3" "digo");
    EXPECT_EQ(found[3].field, "Juntado ao fornecedor");
    EXPECT_EQ(found[3].after, "0001 (Alfa)");
    EXPECT_EQ(found[4].after, "NFISCAL 2, COMPRAS 0, ESTLOTE 0, MOVEST 0, COMPEDID 1");
    EXPECT_EQ(found[4].user, "DEMO");
    EXPECT_EQ(found[5].operation, "Inclus\xE3o");
}

// Newest first, one row per changed column in the order of the supplier's columns, labelled as on
// the window; a code typed without its zeros finds the supplier too.
TEST_F(History, TheHistoryReadsNewestFirstInTheColumnsOrder) {
    db.runSql("insert into FORNECED (CODIGO, NOME, NOMEFANTASIA, PRAZO_PAGAMENTO) values ('0007', 'Beta', 'Beta F', 30);\n"
              "update FORNECED set PRAZO_PAGAMENTO = 45, COMPLEMENTO = 'Centro', NOME = 'Beta Ltda';\n"
              "insert into FORNECED (CODIGO, NOME) values ('0008', 'Outro');\n");
    fb::Connection program(db.embeddedSettings());
    std::vector<std::string> shown;
    for (const data::HistoryRow& row : data::supplierHistory(program, "0007")) {
        const auto cells = data::historyCells(row);
        shown.push_back(cells[1] + " " + cells[2] + " " + cells[3] + " " + cells[5] + ": " + cells[6] + " > " + cells[7]);
        EXPECT_EQ(row.when.size(), 19u) << row.when;  // "dd/mm/aaaa hh:mm:ss"
    }
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "0007 Altera\xE7\xE3o SYSDBA Raz\xE3o Social: Beta > Beta Ltda",
                         "0007 Altera\xE7\xE3o SYSDBA Bairro:  > Centro",
                         "0007 Altera\xE7\xE3o SYSDBA Prazo_Pagamento: 30 > 45",
                         "0007 Inclus\xE3o SYSDBA C\xF3" "digo:  > 0007",
                         "0007 Inclus\xE3o SYSDBA Raz\xE3o Social:  > Beta",
                         "0007 Inclus\xE3o SYSDBA Nome Fantasia:  > Beta F",
                         "0007 Inclus\xE3o SYSDBA Prazo_Pagamento:  > 30"}));
    EXPECT_EQ(data::findInHistory(program, "7").size(), shown.size());
    EXPECT_TRUE(data::findInHistory(program, "nada assim").empty());
}
