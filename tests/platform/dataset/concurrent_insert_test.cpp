/*
 * Opens two record sets on one database through the loopback server and lets both insert a record
 * with code 0001 before either stores it. The first store succeeds. The second is refused inside
 * its afterPost handler, and after a new code the same record is stored again without being
 * retyped.
 */
#include "platform/dataset/client_data_set.h"
#include "platform/dataset/errors.h"
#include "platform/firebird/connection.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

using namespace quivanel;

// Two workstations compute the same new code; the database refuses the second row and the second
// workstation keeps its record to correct.
TEST(TwoWorkstations, SameNewCodeIsRefusedForTheSecond) {
    quivanel::fixtures::TestDatabase db;
    const auto server = quivanel::fixtures::LoopbackServer::get();
    fb::Connection a(server.settingsFor(db.file())), b(server.settingsFor(db.file()));
    const char* select = "select CODIGO, NOME, NOMEFANTASIA from FORNECED order by NOMEFANTASIA";
    ds::ClientDataSet setA(ds::Provider(a, "FORNECED", "CODIGO"), select), setB(ds::Provider(b, "FORNECED", "CODIGO"), select);
    // Both sets open and insert in this loop, before any post, so neither has seen the other's
    // row.
    for (ds::ClientDataSet* s : {&setA, &setB}) {
        s->events.afterInsert = [](ds::ClientDataSet& d) { d.fieldByName("CODIGO").setAsString("0001"); };
        s->events.afterPost = [](ds::ClientDataSet& d) { d.applyUpdates(); d.refresh(); };
        s->open();
        s->insert();
    }
    setA.fieldByName("NOMEFANTASIA").setAsString("Alfa");
    setB.fieldByName("NOMEFANTASIA").setAsString("Beta");
    setA.post();
    EXPECT_THROW(setB.post(), ds::ApplyError);
    EXPECT_EQ(setB.state(), ds::DataSetState::Insert);
    EXPECT_EQ(setB.fieldByName("NOMEFANTASIA").asString(), "Beta");
    setB.fieldByName("CODIGO").setAsString("0002");
    setB.post();
    // The re-read after the second store also brings in the row of the first workstation, which
    // setB had not seen before.
    EXPECT_EQ(setB.recordCount(), 2u);
}
