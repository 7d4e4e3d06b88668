// The client layer's trace on an embedded database: one line a statement with its rows and time,
// one a transaction's end, one an attachment; never a parameter; nothing made while it is off.
#include "platform/firebird/connection.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "platform/trace/trace.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quivanel::fb {
namespace {

// Collects what the client layer writes to the trace, so that tests can count lines by a fragment
// of their text. The fixture prepares its database first and only then installs the sink, which
// serves the whole process until it is taken out again. Each test opens its own connection
// afterwards, so the attachment is traced as well. Lines for statements and transactions appear
// when these end, which is why scopes matter in the tests.
struct RecordingSink final : trace::Sink {
    bool on = true;
    std::vector<std::string> lines;
    // Other layers are refused, so their lines cannot disturb the counts.
    bool enabled(trace::Layer layer) const noexcept override { return on && layer == trace::Layer::Client; }
    // The text is copied, since the view is only sure to be valid during the call.
    void write(trace::Layer, std::string_view line) noexcept override { lines.emplace_back(line); }
    std::size_t count(std::string_view part) const {
        std::size_t n = 0;
        // Counts lines, not occurrences: a line holding the fragment twice adds one.
        for (const auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
};

struct ClientTrace : ::testing::Test {
    ClientTrace() {
        db.runSql("create table SAMPLE (ID integer not null primary key, NAME varchar(40));\n"
                  "insert into SAMPLE values (1, 'um');\ninsert into SAMPLE values (2, 'dois');\n"
                  "insert into SAMPLE values (3, 'tres');\n");
        trace::install(&sink);
    }
    // Runs before the members are destroyed, so the trace never points at a sink that is gone.
    ~ClientTrace() override { trace::install(nullptr); }

    fixtures::TestDatabase db;
    RecordingSink sink;
};

TEST_F(ClientTrace, OneLineAStatementWithItsRowsAndNoParameter) {
    Connection connection(db.embeddedSettings());
    {
        Transaction t = connection.startTransaction();
        // ID > 0 already matches all three rows; the second condition matches none and is there to
        // carry a text that must not reach the trace.
        Statement read(t, "select NAME from SAMPLE where ID > ? or NAME = ?");
        read.execute({std::int64_t(0), std::string("parametro-secreto")});
        while (read.fetch()) {
        }
        Statement write(t, "update SAMPLE set NAME = ? where ID = ?");
        write.execute({std::string("valor-secreto"), std::int64_t(2)});
        t.commit();
        Transaction readOnly = connection.startTransaction(TransactionKind::ReadOnly);
        // The temporary ends at once, with no row fetched, and the transaction, never committed,
        // is rolled back at the closing brace.
        Statement(readOnly, "select ID from SAMPLE").execute();  // left before its rows, unfinished
    }
    EXPECT_EQ(sink.count("attach \""), 1u);
    EXPECT_EQ(sink.count("select, 3 rows in "), 1u) << "one line for the whole read, none a row";
    EXPECT_EQ(sink.count("select, 0 rows in "), 1u);
    EXPECT_EQ(sink.count("1 row changed in "), 1u);
    EXPECT_EQ(sink.count("read-write transaction committed after "), 1u);
    EXPECT_EQ(sink.count("read-only transaction rolled back, unfinished"), 1u);
    // Both text parameters end in these letters, so one search covers them.
    EXPECT_EQ(sink.count("-secreto"), 0u);
    for (const auto& line : sink.lines) EXPECT_NE(line.find(" ms"), std::string::npos) << line;
}

TEST_F(ClientTrace, NothingIsMadeWhileTheLayerIsOff) {
    sink.on = false;
    bool made = false;
    // The callback builds the text, so made tells whether that work was skipped, not merely
    // whether the line was dropped.
    trace::line(trace::Layer::Client, [&] {
        made = true;
        return std::string("x");
    });
    Connection connection(db.embeddedSettings());
    Transaction t = connection.startTransaction();
    Statement(t, "select ID from SAMPLE").execute();
    t.commit();
    EXPECT_FALSE(made);
    EXPECT_TRUE(sink.lines.empty());
}

}  // namespace
}  // namespace quivanel::fb
