// Savepoints inside one transaction, as a batch of stores uses them: each store undone alone,
// the others committed together.
#include "platform/firebird/connection.h"
#include "platform/firebird/error.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quivanel::fb {
namespace {

class SavepointTest : public ::testing::Test {
protected:
    void run(const std::string& sql) { Statement(transaction, sql).execute(); }
    void insert(const std::string& code) {
        Statement(transaction, "insert into FORNECED (CODIGO) values (?)").execute({code});
    }

    // The codes as `on` sees them.
    std::vector<std::string> codes(Transaction& on) {
        Statement select(on, "select CODIGO from FORNECED order by CODIGO");
        select.execute();
        std::vector<std::string> out;
        while (select.fetch()) out.emplace_back(select.text(0));
        return out;
    }
    std::vector<std::string> codesSeenElsewhere() {
        Connection other(db.embeddedSettings());
        Transaction t = other.startTransaction();
        return codes(t);
    }

    fixtures::TestDatabase db;
    Connection connection{db.embeddedSettings()};
    Transaction transaction = connection.startTransaction();
};

TEST_F(SavepointTest, NestedSavepointsAreUndoneAloneAndTheRestIsCommittedTogether) {
    insert("0001");
    run("SAVEPOINT OUTER_STORE");
    insert("0002");
    run("SAVEPOINT INNER_STORE");
    insert("0003");
    run("ROLLBACK TO SAVEPOINT INNER_STORE");
    EXPECT_EQ(codes(transaction), (std::vector<std::string>{"0001", "0002"}));

    insert("0004");
    run("ROLLBACK TO SAVEPOINT OUTER_STORE");
    EXPECT_EQ(codes(transaction), (std::vector<std::string>{"0001"})) << "the inner savepoint went with it";

    // The savepoint rolled back to is still there, and may be undone again or released.
    insert("0005");
    run("ROLLBACK TO SAVEPOINT OUTER_STORE");
    insert("0006");
    run("RELEASE SAVEPOINT OUTER_STORE");
    EXPECT_THROW(run("ROLLBACK TO SAVEPOINT OUTER_STORE"), Error) << "released";
    EXPECT_TRUE(codesSeenElsewhere().empty()) << "nothing is committed before the transaction";

    transaction.commit();
    EXPECT_EQ(codesSeenElsewhere(), (std::vector<std::string>{"0001", "0006"}));
}

// One name for every store: the next store's savepoint takes the place of the one before, whose
// changes stay in the transaction.
TEST_F(SavepointTest, ASavepointOfTheSameNameReleasesTheOneBefore) {
    run("SAVEPOINT STORE");
    insert("0001");
    run("SAVEPOINT STORE");
    insert("0002");
    run("ROLLBACK TO SAVEPOINT STORE");
    run("RELEASE SAVEPOINT STORE");
    EXPECT_THROW(run("ROLLBACK TO SAVEPOINT STORE"), Error) << "no savepoint of that name is left";
    transaction.commit();
    EXPECT_EQ(codesSeenElsewhere(), (std::vector<std::string>{"0001"}));
}

// A statement that fails inside a savepoint is undone by itself: the savepoint still holds what
// ran before it, to keep or to undo.
TEST_F(SavepointTest, AFailingStatementLeavesTheSavepointUsable) {
    insert("0001");
    run("SAVEPOINT STORE");
    insert("0002");
    EXPECT_THROW(insert("0001"), Error);
    EXPECT_EQ(codes(transaction), (std::vector<std::string>{"0001", "0002"}));
    run("ROLLBACK TO SAVEPOINT STORE");
    transaction.commit();
    EXPECT_EQ(codesSeenElsewhere(), (std::vector<std::string>{"0001"}));
}

}  // namespace
}  // namespace quivanel::fb
