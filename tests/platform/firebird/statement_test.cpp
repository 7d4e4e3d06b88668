// Values going through statements on an embedded database: text byte for byte, CHAR padding,
// NULL, numbers, dates, blobs, and errors that must not pass for an end of rows.
#include "platform/firebird/connection.h"
#include "platform/firebird/error.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

namespace quivanel::fb {
namespace {

// Sends values in as parameters and reads them back as columns, to show that nothing is altered on
// the way and that failures surface as Error. The constructor creates SAMPLE with columns of the
// types under test, and each test gets a new fixture, so it starts with that table empty. Rows are
// mostly written with executeDirect, whose work later transactions can see, and read either
// through column() or through a Statement the test holds. A Statement is prepared by its
// constructor, then executed, then fetched row by row; columns() and plan() already answer before
// execute.
class StatementTest : public ::testing::Test {
protected:
    StatementTest() {
        db.runSql(
            "create table SAMPLE (ID integer not null primary key, NAME varchar(300), CODE char(10),"
            " QTY bigint, PRICE numeric(15,2), RATIO double precision, BORN date, STAMP timestamp,"
            " NOTES blob sub_type text);");
    }

    // All rows of a one-column select.
    std::vector<Value> column(const std::string& sql, const Params& params = {}) {
        // Ends without a commit when the method returns, so this helper suits reading only.
        Transaction transaction = connection.startTransaction();
        Statement statement(transaction, sql);
        statement.execute(params);
        std::vector<Value> values;
        while (statement.fetch()) values.push_back(statement.value(0));
        return values;
    }

    fixtures::TestDatabase db;
    Connection connection{db.embeddedSettings()};
};

std::string allBytesFromSpace() {
    std::string s;
    // The counter is an int because an 8-bit one would wrap from 0xFF to 0 and never end the loop.
    // The result has 224 bytes, within the 300 of NAME.
    for (int c = 0x20; c <= 0xFF; ++c) s += static_cast<char>(c);
    return s;
}

TEST_F(StatementTest, TextParametersComeBackByteForByte) {
    // Quotes, a semicolon and a comment mark would change the command if the text were ever pasted
    // into the SQL.
    const std::string cases[] = {
        "O'Brien \"Ltda\"; drop table SAMPLE; --",
        allBytesFromSpace(),
        "trailing blanks   ",
        "",
    };
    std::int64_t id = 0;
    for (const std::string& text : cases) {
        // Counting up before use gives each row its own key from 1, and the failure messages below
        // name the case by the same number.
        connection.executeDirect("insert into SAMPLE (ID, NAME) values (?, ?)", {++id, text});
        // Compared on the server too, so a parameter altered on the way in would find nothing.
        const auto found = column("select NAME from SAMPLE where NAME = ?", {text});
        ASSERT_EQ(found.size(), 1u) << "case " << id;
        // The server ignores trailing blanks when it compares, so the select above would find the
        // row even if they were lost; this comparison is what proves that they were kept.
        EXPECT_EQ(std::get<std::string>(found[0]), text) << "case " << id;
    }
}

TEST_F(StatementTest, OtherCharacterSetsArriveInWindows1252) {
    Transaction transaction = connection.startTransaction();
    Statement statement(transaction, "select cast(? as varchar(5) character set utf8) from rdb$database");
    // At up to four bytes a character, a capacity counted in bytes would be 20.
    EXPECT_EQ(statement.columns()[0].capacity, 5u);  // characters, not UTF-8 bytes
    statement.execute({std::string("a\xE7\xE3o")});  // "ação" in Windows-1252
    ASSERT_TRUE(statement.fetch());
    // Four bytes, one a letter; left in UTF-8, the two accented letters would take two bytes each
    // and make it six.
    EXPECT_EQ(statement.text(0), "a\xE7\xE3o");
}

TEST_F(StatementTest, CharColumnsKeepTheirBlanksAndDescribeThemselves) {
    connection.executeDirect("insert into SAMPLE (ID, NAME, CODE) values (1, 'x', ?)", {std::string("AB")});
    Transaction transaction = connection.startTransaction();
    Statement statement(transaction, "select ID, NAME, CODE, QTY, PRICE, BORN from SAMPLE");
    const auto& c = statement.columns();
    ASSERT_EQ(c.size(), 6u);
    EXPECT_EQ(c[0].name, "ID");
    // ID is declared not null; NAME below has no such constraint and reports nullable.
    EXPECT_FALSE(c[0].nullable);
    EXPECT_EQ(c[0].type, ColumnType::Integer);
    EXPECT_EQ(c[1].type, ColumnType::Text);
    EXPECT_EQ(c[1].capacity, 300u);
    EXPECT_FALSE(c[1].fixedWidth);
    EXPECT_TRUE(c[1].nullable);
    EXPECT_EQ(c[2].capacity, 10u);
    EXPECT_TRUE(c[2].fixedWidth);
    EXPECT_EQ(c[3].type, ColumnType::Integer);
    // The server stores numeric(15,2) as a scaled integer, yet its two decimals make it a Float
    // here, unlike the bigint before it.
    EXPECT_EQ(c[4].type, ColumnType::Float);
    EXPECT_EQ(c[5].type, ColumnType::Other);
    // Names are found whatever their case, but only whole: CODIGO shares its first letters with
    // CODE and still finds nothing.
    EXPECT_EQ(statement.indexOf("code"), 2u);
    EXPECT_EQ(statement.indexOf("CODIGO"), std::nullopt);

    statement.execute();
    ASSERT_TRUE(statement.fetch());
    // Two letters and eight blanks fill char(10); text() does not trim them.
    EXPECT_EQ(statement.text(2), "AB        ");
    EXPECT_FALSE(statement.fetch());
}

TEST_F(StatementTest, NullGoesInAndComesBackInEveryType) {
    // Without a column list the values follow the order of the table: ID, then the eight columns
    // filled by the eight NULLs. A column added to SAMPLE must be added to this count as well.
    connection.executeDirect("insert into SAMPLE values (1, ?, ?, ?, ?, ?, ?, ?, ?)",
                             Params(8, Null{}));
    Transaction transaction = connection.startTransaction();
    Statement statement(transaction, "select NAME, CODE, QTY, PRICE, RATIO, BORN, STAMP, NOTES from SAMPLE");
    statement.execute();
    ASSERT_TRUE(statement.fetch());
    for (std::size_t i = 0; i < statement.columns().size(); ++i) {
        // Both ways of asking must agree, for each type: isNull(i) on the statement and isNull()
        // on the value it hands out.
        EXPECT_TRUE(statement.isNull(i)) << statement.columns()[i].name;
        EXPECT_TRUE(isNull(statement.value(i))) << statement.columns()[i].name;
    }
}

TEST_F(StatementTest, NumbersAndDatesKeepTheirValues) {
    const std::int64_t beyondDouble = 9007199254740993;  // 2^53 + 1: lost if it passes through a double
    // The date and the timestamp are literals in the command, so for them only the way back is
    // tested; the numbers travel both ways.
    connection.executeDirect(
        "insert into SAMPLE (ID, QTY, PRICE, RATIO, BORN, STAMP) values (1, ?, ?, ?, '2024-02-29', '2024-02-29 13:05:09')",
        {beyondDouble, 12.34, 0.1});
    // The price goes in as text and the server converts it. With a whole part of zero, the minus
    // sign of -0.05 has no digit before the point to hang on and could get lost.
    connection.executeDirect("insert into SAMPLE (ID, QTY, PRICE) values (2, ?, ?)", {std::int64_t{-7}, std::string("-0.05")});

    Transaction transaction = connection.startTransaction();
    Statement statement(transaction, "select QTY, PRICE, RATIO, BORN, STAMP from SAMPLE order by ID");
    statement.execute();
    ASSERT_TRUE(statement.fetch());
    EXPECT_EQ(std::get<std::int64_t>(statement.value(0)), beyondDouble);
    // Compared exactly: the stored 1234 with two decimals must become the very double that the
    // literal 12.34 gives, not a neighbour of it.
    EXPECT_EQ(std::get<double>(statement.value(1)), 12.34);
    EXPECT_EQ(std::get<double>(statement.value(2)), 0.1);
    EXPECT_EQ(statement.text(3), "2024-02-29");
    // Dates and timestamps come out of value() as text; std::get throws if the value holds another
    // type.
    EXPECT_EQ(std::get<std::string>(statement.value(4)), "2024-02-29 13:05:09");
    ASSERT_TRUE(statement.fetch());
    EXPECT_EQ(std::get<std::int64_t>(statement.value(0)), -7);
    EXPECT_EQ(std::get<double>(statement.value(1)), -0.05);
}

TEST_F(StatementTest, BlobIsReadWhole) {
    std::string part(30000, 'a');
    // Bytes outside ASCII, spread through the text, show up any character conversion that a run of
    // plain letters would hide.
    for (std::size_t i = 0; i < part.size(); i += 7) part[i] = static_cast<char>(0xE7);  // ç
    connection.executeDirect("insert into SAMPLE (ID, NOTES) values (1, ?)", {part});
    // Longer than any one segment the client hands out.
    connection.executeDirect("update SAMPLE set NOTES = NOTES || NOTES || NOTES");
    const auto notes = column("select NOTES from SAMPLE");
    ASSERT_EQ(notes.size(), 1u);
    // Three times 30000 is 90000 bytes, while a segment's length is a 16-bit number of at most
    // 65535, so the reader has to join several.
    EXPECT_EQ(std::get<std::string>(notes[0]), part + part + part);
}

TEST_F(StatementTest, FailedFetchRaisesInsteadOfEndingTheRows) {
    for (std::int64_t id : {1, 2, 3}) connection.executeDirect("insert into SAMPLE (ID) values (?)", {id});
    Transaction transaction = connection.startTransaction();
    // ID 1 gives 10 / -1 = -10 and is fetched; ID 2 divides by zero. The order by makes sure that
    // a good row comes first.
    Statement statement(transaction, "select 10 / (ID - 2) from SAMPLE order by ID");
    statement.execute();
    ASSERT_TRUE(statement.fetch());
    try {
        // Returning false here would look like a result of one row, and the reader would take a
        // partial answer for a whole one.
        statement.fetch();
        // FAIL() returns from the test instead of throwing, so the handler below does not mistake
        // it for a database error.
        FAIL() << "the division by zero on the second row was not reported";
    } catch (const Error& e) {
        EXPECT_EQ(e.context(), "fetch");
        EXPECT_FALSE(e.codes().empty());
        EXPECT_NE(e.serverText().find("divide by zero"), std::string::npos) << e.serverText();
    }
}

TEST_F(StatementTest, PreparedStatementRunsAgainWithNewParameters) {
    for (std::int64_t id : {1, 2, 3}) connection.executeDirect("insert into SAMPLE (ID) values (?)", {id});
    Transaction transaction = connection.startTransaction();
    Statement select(transaction, "select ID from SAMPLE where ID >= ? order by ID");
    select.execute({std::int64_t{1}});
    ASSERT_TRUE(select.fetch());  // left open after one row
    // Executing again has to give up the open cursor first. The first run would go on with ID 2,
    // so getting 3 shows that the row belongs to the new run.
    select.execute({std::int64_t{3}});
    ASSERT_TRUE(select.fetch());
    EXPECT_EQ(std::get<std::int64_t>(select.value(0)), 3);
    EXPECT_FALSE(select.fetch());

    // The count belongs to the latest run: IDs 1 and 2 give 2, then no ID is at or below 0 and the
    // answer is 0, not a running total.
    Statement update(transaction, "update SAMPLE set NAME = ? where ID <= ?");
    update.execute({std::string("x"), std::int64_t{2}});
    EXPECT_EQ(update.affectedRows(), 2);
    update.execute({std::string("y"), std::int64_t{0}});
    EXPECT_EQ(update.affectedRows(), 0);
}

TEST_F(StatementTest, MistakesAreReportedWithTheirContext) {
    Transaction transaction = connection.startTransaction();
    try {
        // The constructor prepares the text, so the error comes from there, before any execute.
        Statement bad(transaction, "selec ID from SAMPLE");
        FAIL() << "a syntax error was accepted";
    } catch (const Error& e) {
        EXPECT_EQ(e.context(), "prepare");
        EXPECT_EQ(e.kind(), ErrorKind::Other);
        EXPECT_NE(e.serverText().find("Token unknown"), std::string::npos) << e.serverText();
    }
    Statement statement(transaction, "select ID from SAMPLE where ID = ? and NAME = ?");
    // Two markers and one value: the mismatch is refused instead of running with a parameter
    // unset.
    EXPECT_THROW(statement.execute({std::int64_t{1}}), Error);
}

TEST_F(StatementTest, PlanTellsAnIndexFromAWholeTableAndComesBackWholeWhenLong) {
    Transaction transaction = connection.startTransaction();
    // The plan is known once the text is prepared, so no value is given for the marker. The server
    // numbers the indexes of unnamed primary keys, so this name holds only while SAMPLE's is the
    // first one created.
    EXPECT_EQ(Statement(transaction, "select NAME from SAMPLE where ID = ?").plan(), "PLAN (SAMPLE INDEX (RDB$PRIMARY1))");
    EXPECT_EQ(Statement(transaction, "select NAME from SAMPLE where QTY = ?").plan(), "PLAN (SAMPLE NATURAL)");
    // One index a value: far longer than a first answer holds.
    std::string list = "?";
    // One marker to start with and 199 more make 200. Each adds an index name and separator of 14
    // characters to the plan, about 2800 in all, well over the 2000 asked for below.
    for (int i = 1; i < 200; ++i) list += ", ?";
    const std::string plan = Statement(transaction, "select NAME from SAMPLE where ID in (" + list + ")").plan();
    EXPECT_GT(plan.size(), 2000u);
    EXPECT_EQ(plan.substr(0, 29), "PLAN (SAMPLE INDEX (RDB$PRIMA");
    // The two closing brackets show that the end arrived too, and not only a long beginning.
    EXPECT_EQ(plan.substr(plan.size() - 2), "))");
    transaction.commit();
}

}  // namespace
}  // namespace quivanel::fb
