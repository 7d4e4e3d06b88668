// BLOBs written in segments and read back whole, byte for byte: at the segment's edges and over
// several megabytes, through a statement's parameter and a select's column.
#include "platform/firebird/blob.h"
#include "platform/firebird/connection.h"
#include "platform/firebird/error.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

#include <random>

namespace quivanel::fb {
namespace {

// The same size and seed give the same bytes each time, so a test can make the expected content
// again instead of keeping megabytes of it.
std::string randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(generator() & 0xFF);
    return bytes;
}

TEST(Blob, WrittenAndReadBackByteForByte) {
    fixtures::TestDatabase db;
    db.runSql("create table FILES (ID integer not null primary key, CONTENT blob sub_type binary);");
    Connection connection(db.embeddedSettings());
    // Empty, one byte, one full segment of 65535, one byte over it, two full segments and a byte
    // (131071), and a size that takes many segments.
    const std::size_t sizes[] = {0, 1, 65535, 65536, 65535 * 2 + 1, 6 * 1024 * 1024 + 7};
    {
        Transaction transaction = connection.startTransaction();
        Statement insert(transaction, "insert into FILES (ID, CONTENT) values (?, ?)");
        for (std::size_t i = 0; i < std::size(sizes); ++i)
            insert.execute({std::int64_t(i), createBlob(transaction, randomBytes(sizes[i], unsigned(i)))});
        // Code 99 sorts after the others, so this row is fetched last. It keeps NULL apart from
        // the BLOB of size 0, which has to come back as an empty text.
        insert.execute({std::int64_t(99), Null{}});
        transaction.commit();
    }
    // Read in another transaction on another attachment: what was committed, not a cached copy.
    Connection reader(db.embeddedSettings());
    Transaction transaction = reader.startTransaction(TransactionKind::ReadOnly);
    Statement select(transaction, "select ID, CONTENT, octet_length(CONTENT) from FILES order by ID");
    select.execute();
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        ASSERT_TRUE(select.fetch());
        // The length is computed by the engine, which tells a BLOB stored wrongly from one read
        // back wrongly.
        EXPECT_EQ(std::get<std::int64_t>(select.value(2)), std::int64_t(sizes[i])) << sizes[i];
        const std::string_view got = select.text(1);
        ASSERT_EQ(got.size(), sizes[i]);
        // Compared inside EXPECT_TRUE so that a failure prints the size and not the megabytes of
        // content.
        EXPECT_TRUE(got == randomBytes(sizes[i], unsigned(i))) << "size " << sizes[i];
    }
    ASSERT_TRUE(select.fetch());
    EXPECT_TRUE(select.isNull(1));
}

TEST(Blob, ReadByItsIdInTheTransactionThatWroteIt) {
    fixtures::TestDatabase db;
    Connection connection(db.embeddedSettings());
    Transaction transaction = connection.startTransaction();
    const std::string bytes = randomBytes(200000, 7);
    // 200000 bytes make three full segments (196605) and a last one of 3395. The BLOB belongs to
    // no row of any table.
    const BlobId id = createBlob(transaction, bytes);
    EXPECT_TRUE(readBlob(transaction, id) == bytes);
    transaction.rollback();
    // The object outlives its transaction: after the rollback it can still be passed on, but
    // creating a BLOB in it throws.
    EXPECT_THROW(createBlob(transaction, "x"), Error);
}

}  // namespace
}  // namespace quivanel::fb
