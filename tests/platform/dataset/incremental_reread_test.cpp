// The re-read after a store, insert or delete reads only what was written since the last read.
// Proven against a full read after random sequences of this workstation's own stores and another
// workstation's inserts, updates, deletes and renames (some of them committed only after a re-read
// began), in the three orders of the table panel, on the embedded engine and over the loopback
// server.
#include "platform/dataset/client_data_set.h"
#include "platform/dataset/provider.h"
#include "platform/firebird/connection.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "tests/support/reread_sample.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace quivanel;
using namespace quivanel::fixtures;
using ds::ClientDataSet;

namespace {

class IncrementalReread : public ::testing::TestWithParam<bool> {
protected:
    fixtures::TestDatabase db;
    fb::ConnectionSettings settings() const {
        return GetParam() ? fixtures::LoopbackServer::get().settingsFor(db.file()) : db.embeddedSettings();
    }
    fb::Connection local{settings()}, remote{settings()}, checking{settings()};
    ClientDataSet set{ds::Provider(local, "FORNECED", "CODIGO"), select(kOrders[0])};
    RandomChanges changes{checking, 20261218, false};
    int scrolls = 0;

    void SetUp() override {
        set.setOrderingField(kOrders[0]);
        set.events.afterPost = [](ClientDataSet& d) { d.applyUpdates(); d.refresh(); };
        set.events.afterDelete = [](ClientDataSet& d) { d.applyUpdates(); d.refresh(); };
        set.events.afterScroll = [this](ClientDataSet&) { ++scrolls; };
        std::string seed;
        for (int i = 0; i < 30; ++i)
            seed += "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA, CNPJ) values ('" + std::to_string(1500 + i) +
                    "', 'Fornecedor', '" + (i % 3 ? "Beta" : "Alfa") + "', '11.222.333/0001-81');\n";
        for (int i = 0; i < 30; ++i)
            for (int owner : {2500, 3500})
                seed += "insert into FORNECED (CODIGO, NOMEFANTASIA) values ('" + std::to_string(owner + i) + "', 'Gama');\n";
        db.runSql(seed);
        set.open();
    }
};

TEST_P(IncrementalReread, GivesTheCacheOfAFullRead) {
    int localCode = 1001, remoteCode = 2001, heldCode = 3001, partial = 0, refreshes = 0;
    std::optional<fb::Transaction> held;  // another workstation's changes not yet committed
    for (int step = 0; step < 240; ++step) {
        const std::string when = "step " + std::to_string(step) + " ordered by " + set.orderingField();
        if (changes.chance(8)) {  // the table panel's sort buttons
            set.close();
            const char* order = changes.pick(kOrders);
            set.setCommandText(select(order));
            set.setOrderingField(order);
            set.open();
        }
        if (changes.chance(35)) {
            fb::Transaction transaction = remote.startTransaction();
            changes.remoteChange(transaction, remoteCode, "2");
            transaction.commit();
        }
        if (!held && changes.chance(20)) {
            held.emplace(remote.startTransaction());
            changes.remoteChange(*held, heldCode, "3");
        }
        const std::size_t rowBefore = set.recNo().value_or(0);
        const int scrollsBefore = scrolls;
        if (changes.chance(60)) {
            changes.localChange(set, localCode);
        } else {
            set.refresh();
            EXPECT_EQ(scrolls, scrollsBefore) << when << ": a re-read runs no after-scroll";
            EXPECT_EQ(set.recNo().value_or(0), std::min(rowBefore, set.recordCount() - 1)) << when;
        }
        ++refreshes;
        if (set.lastRead().rowsFetched < set.recordCount()) ++partial;
        if (held && changes.chance(40)) {  // committed after a re-read that began while it was open
            held->commit();
            held.reset();
        }
        if (!held) {
            set.refresh();
            expectSameAsFullRead(checking, set, when);
        }
        if (HasFailure()) return;
    }
    EXPECT_GT(partial, refreshes / 3) << "most re-reads read only the rows written since";
}

TEST_P(IncrementalReread, OneStoreReadsOneRow) {
    ASSERT_TRUE(set.locateKey(std::string("1503")));
    set.edit();
    set.fieldByName("NOMEFANTASIA").setAsString("Zeta");
    set.post();
    EXPECT_EQ(set.lastRead().rowsFetched, 1u);
    expectSameAsFullRead(checking, set, "after one store");
}

// Past the changed rows worth reading alone, and after a delete elsewhere, the table is read whole.
TEST_P(IncrementalReread, ManyChangesOrADeleteElsewhereAreReadWhole) {
    remote.executeDirect("update FORNECED set CIDADE = 'Outra'");  // all 90 rows
    set.refresh();
    EXPECT_EQ(set.lastRead().rowsFetched, set.recordCount());
    expectSameAsFullRead(checking, set, "after every row changed");
    remote.executeDirect("delete from FORNECED where CODIGO = '2500'");
    set.refresh();
    EXPECT_EQ(set.lastRead().rowsFetched, set.recordCount());
    expectSameAsFullRead(checking, set, "after a delete elsewhere");
}

INSTANTIATE_TEST_SUITE_P(Engines, IncrementalReread, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Loopback" : "Embedded"; });

}  // namespace
