// What the engine tells about row versions, on which the record set's incremental re-read relies:
// RDB$RECORD_VERSION is the number of the transaction that wrote a row's current version; a row
// written by a transaction still active at a read carries, once committed, a number below that
// read's own, but never below the oldest transaction that was active when the read began.
#include "platform/firebird/connection.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

namespace quivanel::fb {
namespace {

std::int64_t versionOf(Connection& connection, const char* code) {
    Transaction transaction = connection.startTransaction(TransactionKind::ReadOnly);
    Statement statement(transaction, "select RDB$RECORD_VERSION from FORNECED where CODIGO = ?");
    statement.execute({std::string(code)});
    EXPECT_TRUE(statement.fetch());
    return std::get<std::int64_t>(statement.value(0));
}

TEST(RecordVersion, NamesTheWriterAndStaysAtOrAboveTheOldestActiveOfAnEarlierRead) {
    fixtures::TestDatabase db;
    Connection reader(db.embeddedSettings()), writer(db.embeddedSettings());
    writer.executeDirect("insert into FORNECED (CODIGO, NOME) values ('0001', 'Antes')");
    const std::int64_t before = versionOf(reader, "0001");

    Transaction writing = writer.startTransaction();
    const std::int64_t writerNumber = writing.number();
    Statement(writing, "update FORNECED set NOME = 'Depois' where CODIGO = '0001'").execute();
    Transaction reading = reader.startTransaction(TransactionKind::Snapshot);
    EXPECT_EQ(reading.oldestActive(), writerNumber);
    writing.commit();
    EXPECT_GT(reading.number(), writerNumber);

    EXPECT_LT(before, writerNumber);
    EXPECT_EQ(versionOf(reader, "0001"), writerNumber) << "the committed version names its writer";
    reading.commit();
    Transaction alone = reader.startTransaction(TransactionKind::Snapshot);
    EXPECT_EQ(alone.oldestActive(), alone.number()) << "counting itself when nothing older is active";
}

}  // namespace
}  // namespace quivanel::fb
