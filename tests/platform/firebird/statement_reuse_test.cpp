// Transaction kinds and the reuse of prepared statements, on an embedded database.
#include "platform/firebird/connection.h"
#include "platform/firebird/error.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

namespace quivanel::fb {
namespace {

// Runs transactions of each kind and repeated statements against an embedded database, to show
// what a transaction may see or write and what the connection keeps between runs. The select in
// codes() is prepared by a new Statement on every call, so repeated calls go through whatever the
// connection has kept. Two counts are compared: connection.statements() on the client side and the
// server's own monitoring table. Rows come in through db.runSql or a committed transaction, and
// are read back in transactions started before or after, depending on what is tested.
class Reuse : public ::testing::Test {
protected:
    std::vector<std::string> codes(Transaction& transaction, const std::string& from) {
        // KeptStatementRunsAgainInTheNextTransaction writes out this same text, so that its
        // cursors and the ones here concern one statement; change both together.
        Statement select(transaction, "select CODIGO from FORNECED where CODIGO >= ? order by CODIGO");
        select.execute({from});
        std::vector<std::string> out;
        while (select.fetch()) out.emplace_back(select.text(0));
        return out;
    }
    // The statements this attachment holds prepared on the server.
    std::int64_t preparedOnServer() {
        // Firebird freezes its monitoring tables at their first read within a transaction, so each
        // count needs a transaction of its own to be current.
        Transaction transaction = connection.startTransaction(TransactionKind::ReadOnly);
        Statement count(transaction, "select count(*) from MON$STATEMENTS where MON$ATTACHMENT_ID = CURRENT_CONNECTION");
        count.execute();
        count.fetch();
        return std::get<std::int64_t>(count.value(0));
    }

    fixtures::TestDatabase db;
    // Built from the settings of db, so it must stay declared after it; it is then also destroyed
    // first.
    Connection connection{db.embeddedSettings()};
};

TEST_F(Reuse, ReadOnlyKindsRefuseWritesAndASnapshotKeepsOneView) {
    db.runSql("insert into FORNECED (CODIGO) values ('0001');");
    for (TransactionKind kind : {TransactionKind::ReadOnly, TransactionKind::Snapshot}) {
        Transaction transaction = connection.startTransaction(kind);
        // The refusal may come from preparing or from executing; both happen inside the macro, so
        // either one counts.
        EXPECT_THROW(Statement(transaction, "insert into FORNECED (CODIGO) values ('0009')").execute(), Error);
    }
    Transaction readCommitted = connection.startTransaction(TransactionKind::ReadOnly);
    // Both transactions start before the second insert, so the kind alone explains why one sees
    // 0002 and the other does not.
    Transaction snapshot = connection.startTransaction(TransactionKind::Snapshot);
    EXPECT_EQ(codes(snapshot, "0"), std::vector<std::string>{"0001"});
    db.runSql("insert into FORNECED (CODIGO) values ('0002');");
    EXPECT_EQ(codes(snapshot, "0"), std::vector<std::string>{"0001"}) << "a snapshot sees no later commit";
    EXPECT_EQ(codes(readCommitted, "0"), (std::vector<std::string>{"0001", "0002"}));
}

// A kept statement runs again with other parameters, in a later transaction, also when the cursor
// of its previous run was left open by a commit or by an early end.
TEST_F(Reuse, KeptStatementRunsAgainInTheNextTransaction) {
    db.runSql("insert into FORNECED (CODIGO) values ('0001');\ninsert into FORNECED (CODIGO) values ('0002');");
    {
        Transaction first = connection.startTransaction(TransactionKind::ReadOnly);
        Statement select(first, "select CODIGO from FORNECED where CODIGO >= ? order by CODIGO");
        // "0" sorts before "0001" and "0002", so it selects both rows; after one fetch a row is
        // still waiting and the cursor is open.
        select.execute({std::string("0")});
        ASSERT_TRUE(select.fetch());
        first.commit();  // the cursor is still open
    }
    // Counted after both the statement and its transaction have ended: what remains belongs to the
    // connection.
    EXPECT_EQ(connection.statements().size(), 1u);
    // The first round follows the cursor left open by the commit, the second follows a whole round
    // of reuse in an earlier transaction.
    for (int round = 0; round < 2; ++round) {
        Transaction transaction = connection.startTransaction(TransactionKind::ReadOnly);
        {
            // Its own block ends this statement before codes() asks for the same text in the same
            // transaction.
            Statement early(transaction, "select CODIGO from FORNECED where CODIGO >= ? order by CODIGO");
            early.execute({std::string("0")});
            ASSERT_TRUE(early.fetch());  // ended before its last row
        }
        EXPECT_EQ(codes(transaction, "0002"), std::vector<std::string>{"0002"});
        // A parameter left over from the run before, "0002", would give one row here instead of
        // two.
        EXPECT_EQ(codes(transaction, "0"), (std::vector<std::string>{"0001", "0002"}));
    }
    Transaction writing = connection.startTransaction();
    Statement insert(writing, "insert into FORNECED (CODIGO) values (?)");
    for (const char* code : {"0003", "0004"}) insert.execute({std::string(code)});
    writing.commit();
    Transaction later = connection.startTransaction(TransactionKind::ReadOnly);
    EXPECT_EQ(codes(later, "0003"), (std::vector<std::string>{"0003", "0004"}));
}

TEST_F(Reuse, KeptStatementsAreBoundedAndFreedWhenTheAttachmentGoes) {
    // The number is part of the text, so these are 40 different statements and none can stand in
    // for another. The count must stay above kCapacity, or the check for a full set below fails.
    for (int i = 0; i < 40; ++i) {
        Transaction transaction = connection.startTransaction(TransactionKind::ReadOnly);
        Statement(transaction, "select " + std::to_string(i) + " from RDB$DATABASE").execute();
    }
    EXPECT_EQ(connection.statements().size(), StatementCache::kCapacity);
    // The counting statement is itself prepared on this attachment while it counts, so the bound
    // needs some room above the capacity.
    EXPECT_LE(preparedOnServer(), std::int64_t(StatementCache::kCapacity) + 2) << "surplus statements are freed";

    connection.executeDirect("create table SAMPLE (ID integer)");
    EXPECT_EQ(connection.statements().size(), StatementCache::kCapacity) << "a definition is not kept";

    // The first round closes the attachment, the second drops it as lost. The transaction started
    // at the end of the first round gives the second one an attachment to lose.
    for (bool lost : {false, true}) {
        if (lost) connection.forgetLostAttachment();
        else connection.close();
        // Checked before the next select, which would be kept again.
        EXPECT_EQ(connection.statements().size(), 0u);
        Transaction transaction = connection.startTransaction(TransactionKind::ReadOnly);
        // This test inserts no supplier, so no rows is the right answer; what matters is that the
        // select runs without an error on a handle from the old attachment.
        EXPECT_TRUE(codes(transaction, "0").empty()) << "prepared anew on the new attachment";
    }
}

}  // namespace
}  // namespace quivanel::fb
