// The client layer over the network, against the test run's loopback server.
#include "platform/firebird/connection.h"
#include "platform/firebird/error.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>

namespace quivanel::fb {
namespace {

using namespace std::chrono_literals;

// A port on 127.0.0.1 where nothing listens: taken from the system, then let go.
int closedPort() {
    // The port in the zeroed address is 0, which lets the system pick a free one at `bind`;
    // `getsockname` then reads which it was, in network byte order. The socket never listens.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    close(s);
    return ntohs(address.sin_port);
}

class ServerTest : public ::testing::Test {
protected:
    fixtures::LoopbackServer server = fixtures::LoopbackServer::get();
    fixtures::TestDatabase db;
    // Built anew at each call, so a test can alter its settings without touching another
    // connection's.
    ConnectionSettings settings() const { return server.settingsFor(db.file()); }
};

TEST_F(ServerTest, RefusedOpenNamesTheReasonButNeverThePassword) {
    const std::string secret = "Segredo-9f3b";
    // Both cases carry the wrong password. The first reaches the server and is refused there; the
    // second, written as host/port:path, finds nobody to answer.
    struct Case {
        const char* situation;
        std::string database;
        ErrorKind expected;
    } cases[] = {
        {"wrong password", server.host + ":" + db.file().string(), ErrorKind::LoginRefused},
        {"no server listening",
         "127.0.0.1/" + std::to_string(closedPort()) + ":" + db.file().string(), ErrorKind::Unavailable},
    };
    for (const Case& c : cases) {
        ConnectionSettings s = settings();
        s.database = c.database;
        s.password = secret;
        Connection connection(s);
        try {
            connection.open();
            ADD_FAILURE() << c.situation << ": attached";
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), c.expected) << c.situation << ": " << e.what();
            // The composed message and the server's own text are searched separately, since the
            // password could leak through either.
            EXPECT_EQ(std::string(e.what()).find(secret), std::string::npos) << c.situation;
            EXPECT_EQ(e.serverText().find(secret), std::string::npos) << c.situation;
        }
        EXPECT_FALSE(connection.connected()) << c.situation;
    }
}

TEST_F(ServerTest, SuiteDatabaseLocationWorksThroughTheServerAlias) {
    ConnectionSettings s = settings();
    // Only the first colon ends the host; the one after the drive letter belongs to the location.
    // The server maps that name to quivanel.fdb in its folder, and `mon$database_name` shows which
    // file was really opened.
    s.database = server.host + ":C:\\quivanel\\dados\\quivanel.bd";
    Connection connection(s);
    Transaction transaction = connection.startTransaction();
    Statement statement(transaction, "select mon$database_name from mon$database");
    statement.execute();
    ASSERT_TRUE(statement.fetch());
    const std::string file(statement.text(0));
    EXPECT_EQ(file, (server.folder / "quivanel.fdb").string());
}

TEST_F(ServerTest, TextCrossesTheNetworkByteForByte) {
    db.runSql("create table SAMPLE (ID integer not null primary key, NAME varchar(300), CODE char(10));");
    std::string all;
    // The 224 values from 0x20 to 0xFF, which fit the 300 of NAME. The counter is an int because
    // an unsigned char could never pass 0xFF and the loop wouldn't end.
    for (int c = 0x20; c <= 0xFF; ++c) all += static_cast<char>(c);
    Connection connection(settings());
    connection.executeDirect("insert into SAMPLE values (1, ?, ?)", {all, std::string("A'; --")});
    Transaction transaction = connection.startTransaction();
    // Filtering by the same text makes the server compare it too: a byte changed on the way in
    // would leave no row to fetch.
    Statement statement(transaction, "select NAME, CODE from SAMPLE where NAME = ?");
    statement.execute({all});
    ASSERT_TRUE(statement.fetch());
    EXPECT_EQ(statement.text(0), all);
    // CODE is char(10), so the 6 characters stored come back with 4 spaces of padding, which
    // `text` keeps. The quote and dashes travel as a parameter and stay plain data.
    EXPECT_EQ(statement.text(1), "A'; --    ");
}

// Two workstations change the same supplier; the second one's update meets the first one's
// uncommitted change.
TEST_F(ServerTest, RowChangedByAnotherTransactionIsAnUpdateConflict) {
    struct Case {
        const char* situation;
        bool secondWaits;
        bool firstCommits;
        bool conflict;
    } cases[] = {
        {"waits, the other commits", true, true, true},
        {"waits, the other rolls back", true, false, false},
        {"does not wait", false, false, true},
    };
    Connection first(settings());
    first.executeDirect("insert into FORNECED (CODIGO, NOME) values ('0001', 'Original')");
    for (const Case& c : cases) {
        ConnectionSettings s = settings();
        s.waitOnLocks = c.secondWaits;
        Connection second(s);
        // Attached beforehand, so the 300 ms below measure the update alone and not the time to
        // attach.
        second.open();

        Transaction holding = first.startTransaction();
        Statement(holding, "update FORNECED set NOME = 'Primeiro' where CODIGO = '0001'").execute();
        // The update may block until `holding` ends, so it needs its own thread. Without
        // `launch::async` it could be deferred until `get()`, after the first transaction is over.
        auto storing = std::async(std::launch::async, [&] {
            return second.executeDirect("update FORNECED set NOME = 'Segundo' where CODIGO = '0001'");
        });
        // A waiting update must still be blocked after 300 ms. One that doesn't wait is let finish
        // while the row is still held, so its conflict comes from the uncommitted change, before
        // the rollback below.
        if (c.secondWaits) EXPECT_EQ(storing.wait_for(300ms), std::future_status::timeout) << c.situation;
        else storing.wait();
        if (c.firstCommits) holding.commit();
        else holding.rollback();

        try {
            // `get()` rethrows here what the update threw on its thread, so the catch below sees
            // it.
            EXPECT_EQ(storing.get(), 1) << c.situation;
            EXPECT_FALSE(c.conflict) << c.situation << ": the update went through";
        } catch (const Error& e) {
            EXPECT_TRUE(c.conflict) << c.situation << ": " << e.what();
            EXPECT_EQ(e.kind(), ErrorKind::UpdateConflict) << c.situation << ": " << e.what();
        }
    }
}

// What is wrong with the database file, told apart on the embedded engine and through the server,
// with the engine's own text kept for the details.
TEST_F(ServerTest, DatabaseFileErrorsSayWhatIsWrongWithTheFile) {
    namespace fs = std::filesystem;
    // `spoil` damages a fresh database before anything attaches to it.
    struct Case {
        const char* situation;
        std::function<void(const fs::path&)> spoil;
        ErrorKind expected;
    } cases[] = {
        {"a file that is not a database",
         [](const fs::path& file) {
             // Truncates the database and writes about 54 kB of text, so the engine meets wrong
             // content rather than an empty file.
             std::ofstream out(file, std::ios::trunc);
             for (int i = 0; i < 5000; ++i) out << "linha " << i << "\n";
         },
         ErrorKind::NotADatabase},
        {"a read-only database",
         [](const fs::path& file) {
             // `ASSERT_EQ` returns from this lambda alone, which it may do because the lambda
             // returns void.
             ASSERT_EQ(std::system(("gfix -mode read_only " + file.string()).c_str()), 0);
         },
         ErrorKind::ReadOnlyDatabase},
        {"a file the server may not write",
         [](const fs::path& file) { fs::permissions(file, fs::perms::owner_read | fs::perms::group_read); },
         ErrorKind::FileNotWritable},
        {"no file at the path", [](const fs::path& file) { fs::remove(file); }, ErrorKind::NoDatabaseFile},
        {"a folder at the path",
         [](const fs::path& file) {
             // The file has to go first: `create_directory` doesn't replace one.
             fs::remove(file);
             fs::create_directory(file);
         },
         ErrorKind::NoDatabaseFile},
    };
    for (const Case& c : cases) {
        for (bool throughServer : {false, true}) {
            SCOPED_TRACE(std::string(c.situation) + (throughServer ? ", through the server" : ", embedded"));
            fixtures::TestDatabase spoilt;
            c.spoil(spoilt.file());
            Connection connection(throughServer ? server.settingsFor(spoilt.file()) : spoilt.embeddedSettings());
            try {
                // An insert rather than a mere `open()`, because a read-only database can be
                // attached and refuses only the write.
                connection.executeDirect("insert into FORNECED (CODIGO) values ('0001')");
                ADD_FAILURE() << "stored";
            } catch (const Error& e) {
                EXPECT_EQ(e.kind(), c.expected) << e.what();
                EXPECT_FALSE(e.serverText().empty());
                if (c.expected == ErrorKind::NoDatabaseFile) {
                    EXPECT_EQ(e.file(), spoilt.file().string());
                }
            }
            // Gives back the write permission one case removed. The check skips a missing path,
            // where `permissions` would throw, and a folder, which would lose its search
            // permission.
            if (fs::is_regular_file(spoilt.file()))
                fs::permissions(spoilt.file(), fs::perms::owner_read | fs::perms::owner_write);
        }
    }
}

}  // namespace
}  // namespace quivanel::fb
