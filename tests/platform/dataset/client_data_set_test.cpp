/*
 * Drives a ClientDataSet over a real test database and checks the order of its events, the rows
 * and state it holds, and what the database itself holds. The fixture's handlers write to one
 * shared log, which tests clear just before the call they examine. A store runs from post()
 * through beforePost and the check of required fields to afterPost, whose handler applies the
 * change and re-reads; an error from the database therefore comes out of post() itself. Tests that
 * need another course replace a handler first, and changes by others go straight to the database,
 * past the set.
 */
#include "platform/dataset/client_data_set.h"
#include "platform/dataset/errors.h"
#include "platform/firebird/connection.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

using namespace quivanel;
using ds::ClientDataSet;
using ds::DataSetState;

namespace {

// Tests reach columns by position as well as by name: 0 is CODIGO, 1 NOME and 2 NOMEFANTASIA.
// Moving a column here means changing those indexes too.
constexpr const char* kSelect = "select CODIGO, NOME, NOMEFANTASIA, PRAZO_PAGAMENTO from FORNECED order by NOMEFANTASIA";

// The set is built on the connection and the connection on db's settings, so the three must stay
// declared in this order. The set starts closed, which lets each test seed its rows before open().
struct RecordSet : ::testing::Test {
    quivanel::fixtures::TestDatabase db;
    fb::Connection connection{db.embeddedSettings()};
    ClientDataSet set{ds::Provider(connection, "FORNECED", "CODIGO"), kSelect};
    std::vector<std::string> log;

    void SetUp() override {
        // The same column as the order by of kSelect. Searches for the nearest record are given no
        // column, so the two have to change together.
        set.setOrderingField("NOMEFANTASIA");
        // Builds a handler that logs the event's name and the current code, as in
        // "afterScroll:0002". On an empty set the name stands alone, because there is no record to
        // read a code from. Keeping the bare pointer is enough here, since the names are string
        // literals.
        auto note = [this](const char* name) {
            return [this, name](ClientDataSet& d) {
                log.push_back(std::string(name) + (d.isEmpty() ? "" : ":" + d.fieldByName("CODIGO").asString()));
            };
        };
        set.events.afterInsert = note("afterInsert");
        set.events.afterEdit = note("afterEdit");
        set.events.beforePost = note("beforePost");
        set.events.afterCancel = note("afterCancel");
        set.events.afterScroll = note("afterScroll");
        // As the program does: every store and delete is written at once and the table re-read.
        set.events.afterPost = [this](ClientDataSet& d) { log.push_back("afterPost"); d.applyUpdates(); d.refresh(); };
        // Applying has to come before the re-read, which is refused while changes are pending. The
        // entry carries no code, unlike those made by note.
        set.events.afterDelete = [this](ClientDataSet& d) { log.push_back("afterDelete"); d.applyUpdates(); d.refresh(); };
    }

    // The name goes into both NOME and NOMEFANTASIA, so a test can change one and use the other to
    // see what was left alone.
    void seed(std::initializer_list<std::pair<const char*, const char*>> rows) {
        std::string sql;
        for (auto [code, name] : rows)
            sql += std::string("insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('") + code + "', '" + name +
                   "', '" + name + "');\n";
        db.runSql(sql);
    }

    // Asks the database rather than the set, one "code=value" entry for each row in the order of
    // the codes, for example "0001=Alfa".
    std::vector<std::string> stored(const std::string& column = "NOMEFANTASIA") { return db.storedByCode(column); }

    std::string current() { return set.fieldByName("CODIGO").asString(); }
};

}  // namespace

TEST_F(RecordSet, OpenReadsAllRowsInOrderAndScrollsOnce) {
    seed({{"0001", "Gama"}, {"0002", "Alfa"}, {"0003", "Beta"}});
    set.open();
    EXPECT_EQ(set.recordCount(), 3u);
    // Ordered by name the rows are Alfa, Beta, Gama, so the first is 0002 although it was neither
    // seeded first nor has the lowest code.
    EXPECT_EQ(current(), "0002");
    EXPECT_EQ(log, (std::vector<std::string>{"afterScroll:0002"}));
    EXPECT_EQ(set.fields()[0].capacity, 4u);
    EXPECT_TRUE(set.fields()[0].required);
    EXPECT_FALSE(set.fields()[1].required);
}

TEST_F(RecordSet, OpeningAnEmptyTableScrollsNever) {
    set.open();
    EXPECT_TRUE(set.isEmpty());
    EXPECT_TRUE(log.empty());
}

TEST_F(RecordSet, EditOnEmptySetInsertsInstead) {
    set.open();
    set.edit();
    EXPECT_EQ(set.state(), DataSetState::Insert);
    // The colon with nothing after it shows that the new record already counts as a row while its
    // code is still empty.
    EXPECT_EQ(log.front(), "afterInsert:");
}

TEST_F(RecordSet, InsertRunsAfterInsertThenAfterScroll) {
    seed({{"0001", "Alfa"}});
    set.open();
    log.clear();
    // The code is assigned inside the handler, so the 0002 in the scroll entry proves that
    // afterScroll ran after it and saw the finished record.
    set.events.afterInsert = [this](ClientDataSet& d) {
        log.push_back("afterInsert");
        d.fieldByName("CODIGO").setAsString("0002");
    };
    set.insert();
    EXPECT_EQ(log, (std::vector<std::string>{"afterInsert", "afterScroll:0002"}));
    set.fieldByName("NOMEFANTASIA").setAsString("Beta");
    log.clear();
    set.post();
    // The afterPost handler re-reads the table, yet no afterScroll follows: a store that stays on
    // its record does not scroll.
    EXPECT_EQ(log, (std::vector<std::string>{"beforePost:0002", "afterPost"}));
    EXPECT_EQ(stored(), (std::vector<std::string>{"0001=Alfa", "0002=Beta"}));
    EXPECT_FALSE(set.hasPendingChanges());
}

TEST_F(RecordSet, MovingStoresAChangedRecordAndCancelsAnUnchangedOne) {
    seed({{"0001", "Alfa"}, {"0002", "Beta"}});
    set.open();
    set.edit();
    log.clear();
    set.next();  // nothing written: cancelled
    EXPECT_EQ(log, (std::vector<std::string>{"afterCancel:0001", "afterScroll:0002"}));
    set.edit();
    set.fieldByName("NOME").setAsString("Beta Ltda");
    log.clear();
    set.prior();
    // The store, with its re-read, is finished before the move takes place. NOME is not the
    // ordering column, so 0002 keeps its place and the row before it is still 0001.
    EXPECT_EQ(log, (std::vector<std::string>{"beforePost:0002", "afterPost", "afterScroll:0001"}));
    EXPECT_EQ(stored("NOME"), (std::vector<std::string>{"0001=Alfa", "0002=Beta Ltda"}));
}

TEST_F(RecordSet, UpdateSetsOnlyTheChangedColumns) {
    seed({{"0001", "Alfa"}});
    set.open();
    set.edit();
    set.fieldByName("NOME").setAsString("Alfa Ltda");
    // Another workstation changes the trade name meanwhile; our update must not write it back.
    db.runSql("update FORNECED set NOMEFANTASIA = 'Outro' where CODIGO = '0001';");
    set.post();
    EXPECT_EQ(stored("NOME"), (std::vector<std::string>{"0001=Alfa Ltda"}));
    // The set still held "Alfa" for this column when it posted, so an update of every column would
    // have put the old name back.
    EXPECT_EQ(stored(), (std::vector<std::string>{"0001=Outro"}));
}

TEST_F(RecordSet, ReReadKeepsTheRowNumberWithoutScrolling) {
    seed({{"0001", "Alfa"}, {"0002", "Beta"}, {"0003", "Gama"}});
    set.open();
    set.edit();
    set.fieldByName("NOMEFANTASIA").setAsString("Zeta");  // sorts last after the re-read
    log.clear();
    set.post();
    EXPECT_EQ(log, (std::vector<std::string>{"beforePost:0001", "afterPost"}));
    // Row numbers start at 0. The order was 0001, 0002, 0003; with Alfa renamed to Zeta it is
    // 0002, 0003, 0001, and the set stays on row 0 instead of following the stored record.
    EXPECT_EQ(*set.recNo(), 0u);
    EXPECT_EQ(current(), "0002");  // whoever stands at row 0 now
}

TEST_F(RecordSet, CancelOfAnInsertScrollsToTheRecordLeft) {
    seed({{"0001", "Alfa"}});
    set.open();
    set.insert();
    log.clear();
    set.cancel();
    // The handler logs 0001 and not an empty code, so the inserted record is already gone when
    // afterCancel runs.
    EXPECT_EQ(log, (std::vector<std::string>{"afterCancel:0001", "afterScroll:0001"}));
    EXPECT_EQ(set.recordCount(), 1u);
}

TEST_F(RecordSet, DeleteAppliesThenScrollsToTheRecordAfterTheReRead) {
    seed({{"0001", "Alfa"}, {"0002", "Beta"}});
    set.open();
    log.clear();
    set.remove();
    // The scroll comes last, after the handler has applied the delete and re-read, so it reports a
    // record from the fresh rows.
    EXPECT_EQ(log, (std::vector<std::string>{"afterDelete", "afterScroll:0002"}));
    EXPECT_EQ(stored(), (std::vector<std::string>{"0002=Beta"}));
}

TEST_F(RecordSet, DeleteWhileInsertingCancelsTheInsert) {
    seed({{"0001", "Alfa"}});
    set.open();
    set.insert();
    log.clear();
    // The unsaved record is what gets removed. The stored row 0001 must survive, which the count
    // below confirms.
    set.remove();
    EXPECT_EQ(log.front(), "afterCancel:0001");
    EXPECT_EQ(stored().size(), 1u);
}

TEST_F(RecordSet, BeforePostRefusalKeepsTheRecordInEditingAndSendsNothing) {
    seed({{"0001", "Alfa"}});
    set.open();
    // The exception passes through post() to the caller unchanged, before anything is stored.
    set.events.beforePost = [](ClientDataSet&) { throw ds::SilentRefusal(); };
    set.edit();
    set.fieldByName("NOME").setAsString("typed");
    EXPECT_THROW(set.post(), ds::SilentRefusal);
    EXPECT_EQ(set.state(), DataSetState::Edit);
    EXPECT_EQ(set.fieldByName("NOME").asString(), "typed");
    EXPECT_EQ(stored("NOME"), (std::vector<std::string>{"0001=Alfa"}));
}

TEST_F(RecordSet, RequiredFieldRefusesTheStoreAfterBeforePost) {
    set.open();
    set.events.afterInsert = nullptr;
    set.insert();
    set.fieldByName("NOME").setAsString("Sem codigo");
    log.clear();
    // beforePost comes first, so a handler still has the chance to fill in a missing code. Here
    // none does, and the log ends there without an afterPost.
    EXPECT_THROW(set.post(), ds::DataSetError);
    EXPECT_EQ(log, (std::vector<std::string>{"beforePost:"}));
    EXPECT_EQ(set.state(), DataSetState::Insert);
}

TEST_F(RecordSet, RefusedApplyComesBackEditableAndBlocksNothing) {
    seed({{"0001", "Alfa"}});
    set.open();
    set.events.afterInsert = [](ClientDataSet& d) { d.fieldByName("CODIGO").setAsString("0002"); };
    set.insert();
    set.fieldByName("NOMEFANTASIA").setAsString("Beta");
    // Another workstation stores the same code first.
    db.runSql("insert into FORNECED (CODIGO, NOMEFANTASIA) values ('0002', 'Outro');");
    // The error arises in applyUpdates(), inside the afterPost handler, so the refresh() after it
    // is not reached and the typed values are not read over.
    try {
        set.post();
        FAIL() << "the duplicate code was accepted";
    } catch (const ds::ApplyError& e) {
        // Fatal on failure, because the next line dereferences the optional.
        ASSERT_TRUE(e.cause().has_value());
        EXPECT_EQ(e.cause()->kind(), fb::ErrorKind::UniqueViolation);
    }
    EXPECT_EQ(set.state(), DataSetState::Insert);
    EXPECT_EQ(set.fieldByName("NOMEFANTASIA").asString(), "Beta");
    // The refused change must not stay queued, or the corrected store below would send the
    // duplicate 0002 again.
    EXPECT_FALSE(set.hasPendingChanges());
    // The user corrects the code and stores again.
    set.fieldByName("CODIGO").setAsString("0003");
    set.post();
    EXPECT_EQ(stored(), (std::vector<std::string>{"0001=Alfa", "0002=Outro", "0003=Beta"}));
}

TEST_F(RecordSet, RefusedDeleteBringsTheRowBack) {
    seed({{"0001", "Alfa"}, {"0002", "Beta"}});
    set.open();
    db.runSql("delete from FORNECED where CODIGO = '0001';");  // gone meanwhile
    // The delete finds no row to remove, which counts as a refusal and not as success.
    EXPECT_THROW(set.remove(), ds::ApplyError);
    // These are the rows the set holds, not those of the database, where only 0002 is left: the
    // error skipped the re-read.
    EXPECT_EQ(set.recordCount(), 2u);
    EXPECT_EQ(current(), "0001");
    EXPECT_FALSE(set.hasPendingChanges());
}

TEST_F(RecordSet, ReReadIsRefusedWhileChangesArePending) {
    seed({{"0001", "Alfa"}});
    set.open();
    // Without the handler nobody applies the change, so post() leaves it pending in the set and a
    // re-read would lose it.
    set.events.afterPost = nullptr;
    set.edit();
    set.fieldByName("NOME").setAsString("x");
    set.post();
    try {
        set.refresh();
        FAIL();
    } catch (const ds::DataSetError& e) {
        EXPECT_STREQ(e.what(), "Must apply updates before refreshing data");
    }
    set.close();  // drops the pending change
    EXPECT_EQ(stored("NOME"), (std::vector<std::string>{"0001=Alfa"}));
}

TEST_F(RecordSet, FindNearestFollowsTheDatabaseOrder) {
    // Built to tell orderings apart: upper and lower case of one word, and an accented capital as
    // the single byte C1.
    seed({{"0001", "Drogaria Sul"}, {"0002", "Alfa"}, {"0003", "drogaria"}, {"0004", "Beta"}, {"0005", "\xC1gua"}});
    set.open();
    // The order the database gives is the order the search must agree with.
    std::vector<std::string> order;
    for (const auto& row : set.rows()) order.push_back(ds::displayText(row[2]));
    // The order is by byte value: D (44) comes before d (64), and both before C1. A search that
    // ignored case would disagree with it.
    EXPECT_EQ(order, (std::vector<std::string>{"Alfa", "Beta", "Drogaria Sul", "drogaria", "\xC1gua"}));
    struct Case { const char* key; const char* expected; };
    // The search stops at the first value not below the key: "Drog" at Drogaria Sul, "d" past it
    // at drogaria, "\xC0" at the name beginning with C1. An empty key gives the first row, and
    // "\xFF", above every name, gives the last.
    for (auto [key, expected] : {Case{"B", "0004"}, Case{"Drog", "0001"}, Case{"d", "0003"}, Case{"", "0002"},
                                 Case{"\xC0", "0005"}, Case{"\xFF", "0005"}}) {
        set.findNearest(key);
        EXPECT_EQ(current(), expected) << key;
    }
}

TEST_F(RecordSet, TextKeepsItsFirstCharactersUpToTheCapacity) {
    seed({{"0001", "Alfa"}});
    set.open();
    set.edit();
    set.fieldByName("NOME").setAsString(std::string(50, 'x'));
    // NOME holds 40 characters, so the last 10 of the 50 are dropped when the value is assigned,
    // without an error.
    EXPECT_EQ(set.fieldByName("NOME").asString(), std::string(40, 'x'));
}

TEST_F(RecordSet, NavigationFlags) {
    seed({{"0001", "Alfa"}, {"0002", "Beta"}});
    set.open();
    EXPECT_TRUE(set.bof());
    set.next();
    // Standing on the last row is not yet the end; eof() turns true only when a move tries to go
    // past it.
    EXPECT_FALSE(set.eof());
    log.clear();
    set.next();
    EXPECT_TRUE(set.eof());
    EXPECT_EQ(current(), "0002");
    set.next();
    // The one entry comes from the first move past the end. The second adds none, and the record
    // stays 0002 throughout.
    EXPECT_EQ(log.size(), 1u);  // past the end a move does nothing more
}

// Another connection's changes, read again following the record: the same key stays current
// wherever its row went, the nearest by the ordering field when it was deleted, and no
// after-scroll runs.
TEST_F(RecordSet, ReReadFollowingTheRecordKeepsItsKeyOrTheNearest) {
    seed({{"0001", "Beta"}, {"0002", "Delta"}, {"0003", "Gama"}});
    set.open();
    // Delta stands at index 1 here. Alfa, inserted below, sorts before Beta and pushes it to 2.
    ASSERT_TRUE(set.locateKey(std::string("0002")));
    // A separate connection, so the set learns of these changes only by reading again.
    fb::Connection other(db.embeddedSettings());
    other.executeDirect("insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0004', 'Alfa', 'Alfa')");
    log.clear();
    set.refreshFollowingRecord();
    EXPECT_EQ(current(), "0002");
    EXPECT_EQ(*set.recNo(), 2u);  // one row before it now
    EXPECT_TRUE(log.empty());

    other.executeDirect("delete from FORNECED where CODIGO = '0002'");
    set.refreshFollowingRecord();
    EXPECT_EQ(current(), "0003");  // Gama, the next after Delta

    other.executeDirect("delete from FORNECED where CODIGO = '0003'");
    set.refreshFollowingRecord();
    EXPECT_EQ(current(), "0001");  // nothing after Gama: the last

    // With no row left there is nothing near to go to, and the re-read has to end on an empty set
    // without failing.
    other.executeDirect("delete from FORNECED");
    set.refreshFollowingRecord();
    EXPECT_TRUE(set.isEmpty());
    EXPECT_TRUE(log.empty());
}
