// Through the loopback server: a workstation's stores are recorded under its signed-in user, also
// after another attachment ended its attachment and it attached again; a plain connection of
// another program is recorded under its database user and its address.
#include <gtest/gtest.h>

#include "data/history_schema.h"
#include "platform/firebird/connection.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "tests/faults/headless_workstation.h"
#include "tests/support/history_tables.h"
#include "tests/support/test_database.h"

using namespace quivanel;

TEST(HistoryThroughServer, TheSignedInUserIsRecordedAgainAfterTheAttachmentWasEnded) {
    fixtures::TestDatabase db;
    fixtures::installHistoryTables(db.file());
    db.runSql("insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0001', 'Alfa Ltda', 'Alfa');\n");
    const fb::ConnectionSettings settings = fixtures::LoopbackServer::get().settingsFor(db.file());
    fixtures::HeadlessWorkstation workstation(settings);
    ds::ClientDataSet& suppliers = workstation.dm.Fornecedor;
    suppliers.open();
    data::setHistorySession(workstation.dm.SQLConnection1, "MARIA", "07");
    auto store = [&](const std::string& tel) {
        ASSERT_TRUE(suppliers.locateKey(std::string("0001")));
        suppliers.edit();
        suppliers.fieldByName("TEL").setAsString(tel);
        suppliers.post();
    };
    store("(11) 1111-1111");

    fb::Connection other(settings);  // as a support tool, then as another program of the suite
    other.executeDirect("delete from mon$attachments where mon$attachment_id <> current_connection");
    EXPECT_ANY_THROW(suppliers.refresh());  // the attachment is gone
    suppliers.refresh();                    // attached again
    store("(11) 2222-2222");
    other.executeDirect("update FORNECED set CIDADE = 'Campinas' where CODIGO = '0001'");

    fb::Transaction t = other.startTransaction(fb::TransactionKind::ReadOnly);
    fb::Statement s(t, "select USUARIO || ' ' || coalesce(ESTACAO, '-') from QUIVANEL_HIST_FORNECED "
                       "where OPERACAO = 'A' order by ID");
    s.execute();
    std::vector<std::string> who;
    while (s.fetch()) who.emplace_back(s.text(0));
    ASSERT_EQ(who.size(), 3u);
    EXPECT_EQ(who[0], "MARIA 07");
    EXPECT_EQ(who[1], "MARIA 07");
    EXPECT_EQ(who[2].substr(0, 17), "SYSDBA 127.0.0.1/") << who[2];  // the address and the port it came from
}
