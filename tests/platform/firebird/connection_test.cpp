// Attaching, transactions and the errors the program reacts to, on an embedded database.
#include "platform/firebird/connection.h"
#include "platform/firebird/error.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>
#include <ibase.h>

namespace quivanel::fb {
namespace {

class ConnectionTest : public ::testing::Test {
protected:
    // Counted through a connection of its own, as another workstation would see it.
    std::int64_t suppliersSeenElsewhere() {
        // A second attachment sees only committed rows, so work still pending on `connection`
        // doesn't count. `count(*)` yields one row even for an empty table, which is why a single
        // fetch is enough.
        Connection other(db.embeddedSettings());
        Transaction transaction = other.startTransaction();
        Statement count(transaction, "select count(*) from FORNECED");
        count.execute();
        count.fetch();
        return std::get<std::int64_t>(count.value(0));
    }

    // Goes through `executeDirect`, which attaches when needed and commits on its own, so the row
    // is visible to other attachments on return.
    void insertSupplier(Connection& on, const std::string& code) {
        on.executeDirect("insert into FORNECED (CODIGO, NOME) values (?, ?)", {code, std::string("Fornecedor")});
    }

    // Declared before `connection`, whose initializer asks it for settings; members are destroyed
    // in reverse, so the attachment goes before its database.
    fixtures::TestDatabase db;
    Connection connection{db.embeddedSettings()};
};

TEST_F(ConnectionTest, AttachesOnFirstUseAndLocalPathMayStartWithColon) {
    EXPECT_FALSE(connection.connected());
    // Changed after construction but before the insert, the first use that attaches. The path
    // becomes, say, ":/tmp/x.fdb": a colon with no host before it still means a local file.
    connection.settings().database = ":" + db.file().string();
    insertSupplier(connection, "0001");
    EXPECT_TRUE(connection.connected());
}

TEST_F(ConnectionTest, DirectStatementIsCommittedByItself) {
    // The result is the number of rows affected.
    EXPECT_EQ(connection.executeDirect("insert into FORNECED (CODIGO) values ('0001')"), 1);
    EXPECT_EQ(suppliersSeenElsewhere(), 1);
}

TEST_F(ConnectionTest, TransactionRolledBackOrAbandonedLeavesNothing) {
    {
        Transaction transaction = connection.startTransaction();
        Statement insert(transaction, "insert into FORNECED (CODIGO) values (?)");
        insert.execute({std::string("0001")});
        transaction.rollback();
        EXPECT_FALSE(transaction.active());
    }
    {
        // Neither committed nor rolled back: leaving the scope must undo it. `insert` is declared
        // later and so is destroyed first, while its transaction still exists.
        Transaction abandoned = connection.startTransaction();
        Statement insert(abandoned, "insert into FORNECED (CODIGO) values (?)");
        insert.execute({std::string("0002")});
    }
    EXPECT_EQ(suppliersSeenElsewhere(), 0);

    Transaction committed = connection.startTransaction();
    // The temporary statement is gone at the semicolon, before the commit.
    Statement(committed, "insert into FORNECED (CODIGO) values ('0003')").execute();
    committed.commit();
    EXPECT_EQ(suppliersSeenElsewhere(), 1);
}

TEST_F(ConnectionTest, OpenTransactionSeesWhatOthersCommit) {
    Transaction reading = connection.startTransaction();
    Statement count(reading, "select count(*) from FORNECED");
    count.execute();
    count.fetch();
    EXPECT_EQ(std::get<std::int64_t>(count.value(0)), 0);

    Connection other(db.embeddedSettings());
    insertSupplier(other, "0001");
    // The same prepared statement runs again in the same transaction, without its first cursor
    // being closed by hand. The count goes from 0 to 1 because the default kind of transaction
    // reads rows committed since it began.
    count.execute();
    count.fetch();
    EXPECT_EQ(std::get<std::int64_t>(count.value(0)), 1) << "the transaction reads a snapshot, not committed rows";
}

TEST_F(ConnectionTest, DuplicateKeyIsAUniqueViolationAndLeavesTheConnectionUsable) {
    insertSupplier(connection, "0001");
    try {
        insertSupplier(connection, "0001");
        FAIL() << "a duplicate primary key was accepted";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::UniqueViolation);
        EXPECT_TRUE(e.hasCode(isc_unique_key_violation));
        EXPECT_NE(e.serverText().find("PK_FORNECED"), std::string::npos) << e.serverText();
    }
    // The failed insert's own transaction must have ended without harming the attachment. The
    // count of 2 is "0001" from the first insert plus this row.
    insertSupplier(connection, "0002");
    EXPECT_EQ(suppliersSeenElsewhere(), 2);
}

TEST_F(ConnectionTest, MissingDatabaseFileIsNamed) {
    connection.settings().database = (db.folder() / "nao-existe.fdb").string();
    try {
        connection.open();
        FAIL() << "attached to a file that does not exist";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::NoDatabaseFile) << e.what();
        EXPECT_EQ(e.file(), (db.folder() / "nao-existe.fdb").string());
        EXPECT_EQ(e.context(), "attach");
    }
    EXPECT_FALSE(connection.connected());
}

TEST_F(ConnectionTest, LostAttachmentIsForgottenAndTheNextUseAttachesAgain) {
    // Left open across the loss, to check what becomes of a transaction whose attachment
    // disappears.
    Transaction transaction = connection.startTransaction();
    Statement who(transaction, "select current_connection from rdb$database");
    who.execute();
    who.fetch();
    const Value id = who.value(0);

    // Another attachment ends this one, as the server does at a shutdown.
    Connection killer(db.embeddedSettings());
    killer.executeDirect("delete from mon$attachments where mon$attachment_id = ?", {id});

    // The insert must fail rather than quietly attach again, or the caller wouldn't learn that its
    // open transaction is gone.
    try {
        insertSupplier(connection, "0001");
        FAIL() << "a statement ran on an attachment that was shut down";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::ConnectionLost) << e.what();
    }
    EXPECT_FALSE(connection.connected());
    EXPECT_FALSE(transaction.attached());
    // Committing after the loss throws, so lost work can't pass for stored.
    EXPECT_THROW(transaction.commit(), Error);

    insertSupplier(connection, "0001");  // nothing was retried: this is the next use
    EXPECT_TRUE(connection.connected());
    EXPECT_EQ(suppliersSeenElsewhere(), 1);
}

// The session statement sets up every attachment, the first and each after a loss; one that fails
// leaves the attachment to the work it was made for.
TEST_F(ConnectionTest, TheSessionStatementRunsOnEveryAttachAndItsFailureStopsNothing) {
    // USER_SESSION variables live as long as their attachment, so the value read tells whether the
    // session statement ran on the current one. Starting the transaction attaches if nothing is
    // attached.
    auto context = [this] {
        Transaction transaction = connection.startTransaction(TransactionKind::ReadOnly);
        Statement get(transaction, "select rdb$get_context('USER_SESSION', 'QUEM') from rdb$database");
        get.execute();
        get.fetch();
        return get.isNull(0) ? std::string("<null>") : std::string(get.text(0));
    };
    const std::string set =
        "execute block (Q varchar(10) = ?) as declare r integer; begin r = rdb$set_context('USER_SESSION', 'QUEM', :Q); end";
    connection.setSessionStatement(set, {std::string("ANA")});  // not attached: nothing yet
    EXPECT_FALSE(connection.connected());
    EXPECT_EQ(context(), "ANA");
    connection.setSessionStatement(set, {std::string("BIA")});  // attached: at once
    EXPECT_EQ(context(), "BIA");
    // Drops the attachment, so the next read makes a new one, where QUEM would be null had the
    // statement not run again.
    connection.forgetLostAttachment();
    EXPECT_EQ(context(), "BIA");

    // Closed first, so the broken statement is met while attaching. It replaces the earlier one:
    // null shows that "BIA" wasn't set again.
    connection.close();
    connection.setSessionStatement("select no_such_column from rdb$database", {});
    EXPECT_EQ(context(), "<null>");
    EXPECT_TRUE(connection.connected());
}

}  // namespace
}  // namespace quivanel::fb
