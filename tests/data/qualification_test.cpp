// The suppliers' documents in the register's own tables: the script's version 2 from nothing and
// over version 1, the documents and their files stored and read back, the required types, the
// pharmacy, and documents following their supplier through a merge and a deletion.
#include "data/duplicate_suppliers.h"
#include "data/history_schema.h"
#include "data/qualification_documents.h"
#include "data/supplier_merge.h"
#include "platform/firebird/connection.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "tests/support/history_tables.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

using namespace quivanel;

namespace {

// The literal is split after \xE7 because a hex escape takes in every hex digit that follows it,
// and the "a" of the word would be read as one more.
const std::string kSanitaria = "Licen\xE7" "a Sanit\xE1ria";

// Gives the first column of the result as text, one entry per row in the order of the query. It
// reads through a connection of its own, so a test sees what was committed and not what the
// program's connection still holds open.
std::vector<std::string> column(const fixtures::TestDatabase& db, const std::string& sql) {
    fb::Connection reader(db.embeddedSettings());
    fb::Transaction t = reader.startTransaction(fb::TransactionKind::ReadOnly);
    fb::Statement s(t, sql);
    s.execute();
    std::vector<std::string> rows;
    while (s.fetch()) {
        const fb::Value v = s.value(0);
        // A null becomes "<null>" so that it differs from an empty text. Whatever is neither null
        // nor text must be a 64-bit integer, such as a count; std::get throws on another type.
        rows.push_back(fb::isNull(v) ? "<null>"
                       : std::holds_alternative<std::string>(v) ? std::get<std::string>(v)
                                                                 : std::to_string(std::get<std::int64_t>(v)));
    }
    return rows;
}

// Test content in which a lost or swapped block shows. i * 131 alone repeats after 256 bytes, so i
// / 256 shifts each block: byte 0 is 0, byte 1 is 131, and byte 256 is 1 where it would be 0
// again.
std::string bytesOf(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 256) & 0xFF);
    return bytes;
}

struct Qualification : ::testing::Test {
    fixtures::TestDatabase db;
    void SetUp() override {
        db.runSql("insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0001', 'Alfa Ltda', 'Alfa');\n"
                  "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0002', 'Alfa Velha Ltda', 'Alfa Velha');\n");
        fixtures::installHistoryTables(db.file());
    }
    // Builds a document in memory; the id and the file name are left for the test to fill in. A
    // null expiry leaves the date unset, which stands for a document that does not expire.
    data::SupplierDocument document(const std::string& code, const std::string& type, const char* expiry) {
        data::SupplierDocument d;
        d.code = code;
        d.type = type;
        d.number = "N\xBA 123/26";
        d.issued = data::Date{2025, 1, 2};
        if (expiry) d.expiry = data::parseBrazilianDate(expiry);
        d.note = "renovar com 60 dias";
        return d;
    }
};

}  // namespace

TEST(QualificationInstall, FromNothingTheLatestVersionWithTheDefaultRequiredTypes) {
    fixtures::TestDatabase db;
    fixtures::installHistoryTables(db.file());
    fb::Connection connection(db.embeddedSettings());
    EXPECT_EQ(data::installedHistoryVersion(connection), data::kScriptVersion);
    EXPECT_EQ(data::requiredTypes(connection), (std::vector<std::string>{"AFE", kSanitaria}));
    EXPECT_FALSE(data::pharmacy(connection));
}

// Runs the script three times on one database: version 1, the current one over it, and the current
// one over itself. The second run must keep the recorded history, the third must leave the user's
// list of types alone.
TEST(QualificationInstall, OverVersionOneKeepsTheHistoryAndAChangedListOfTypesIsNotRestored) {
    fixtures::TestDatabase db;
    fixtures::installHistoryTablesVersion1(db.file());
    // One insert and one update after version 1 is in place, which the history records as "I" and
    // then "A".
    db.runSql("insert into FORNECED (CODIGO, NOME) values ('0001', 'Alfa');\n"
              "update FORNECED set NOME = 'Alfa Ltda';\n");
    {
        // The braces end this connection before the script runs again.
        fb::Connection connection(db.embeddedSettings());
        EXPECT_EQ(data::installedHistoryVersion(connection), data::kHistoryVersion);
    }
    fixtures::installHistoryTables(db.file());
    EXPECT_EQ(column(db, "select OPERACAO from QUIVANEL_HIST_FORNECED order by ID"),
              (std::vector<std::string>{"I", "A"}));
    {
        fb::Connection connection(db.embeddedSettings());
        EXPECT_EQ(data::installedHistoryVersion(connection), data::kScriptVersion);
        // One type replaces the two defaults, so a default that came back with the next run would
        // show in the list.
        data::setRequiredTypes(connection, {"AE"});
    }
    fixtures::installHistoryTables(db.file());
    fb::Connection connection(db.embeddedSettings());
    EXPECT_EQ(data::requiredTypes(connection), (std::vector<std::string>{"AE"}));
}

TEST_F(Qualification, DocumentsAndTheirFilesAreStoredChangedAndRemoved) {
    fb::Connection program(db.embeddedSettings());
    // 3,145,733 bytes, an odd size: if the content is stored in pieces of 2 bytes or more of any
    // power of two, the last piece is a partial one.
    const std::string scan = bytesOf(3 * 1024 * 1024 + 5);
    data::SupplierDocument afe = document("0001", "AFE", "31/12/2027");
    afe.fileName = "afe.pdf";
    // The id that the store gives is kept in the copy in memory, because the later calls find the
    // document by it.
    afe.id = data::addDocument(program, afe, scan);
    const std::int64_t sanitaria = data::addDocument(program, document("0001", kSanitaria, "03/11/2026"));

    std::vector<data::SupplierDocument> read = data::supplierDocuments(program, "0001");
    // The checks by index need AFE first, which here is both the order of the types and the order
    // of adding.
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].type, "AFE");
    EXPECT_EQ(read[0].number, "N\xBA 123/26");
    EXPECT_EQ(read[0].issued, (data::Date{2025, 1, 2}));
    EXPECT_EQ(read[0].expiry, (data::Date{2027, 12, 31}));
    EXPECT_EQ(read[0].fileName, "afe.pdf");
    // Compared inside EXPECT_TRUE, since EXPECT_EQ would print megabytes of binary content on a
    // failure.
    EXPECT_TRUE(data::documentFile(program, afe.id) == scan);
    EXPECT_EQ(read[1].fileName, "");
    EXPECT_EQ(data::documentFile(program, sanitaria), "");

    // A document without expiry; another file; too large a file changes nothing.
    read[1].expiry.reset();
    read[1].note.clear();
    data::changeDocument(program, read[1]);
    // A file of one zero byte tells a real content from no file at all. It is built with a length
    // because the literal "\0" would convert to an empty string.
    data::attachDocumentFile(program, sanitaria, "licenca.png", std::string(1, '\0'));
    // One byte above the limit. The refusal must come before the name is replaced too, so both the
    // old name and the old content are checked afterwards.
    EXPECT_THROW(data::attachDocumentFile(program, afe.id, "grande.pdf", bytesOf(data::kMaxDocumentFile + 1)),
                 std::runtime_error);
    read = data::supplierDocuments(program, "0001");
    EXPECT_EQ(read[1].expiry, std::nullopt);
    EXPECT_EQ(read[1].note, "");
    EXPECT_EQ(read[0].fileName, "afe.pdf");
    EXPECT_TRUE(data::documentFile(program, afe.id) == scan);
    EXPECT_EQ(data::documentFile(program, sanitaria), std::string(1, '\0'));

    data::removeDocument(program, afe.id);
    EXPECT_EQ(data::documentCount(program, "0001"), 1);
    // Another workstation removed it first: told, nothing changed.
    EXPECT_THROW(data::removeDocument(program, afe.id), std::runtime_error);
    // afe still carries the id of the removed row; a change that finds no row has to throw instead
    // of passing unnoticed.
    EXPECT_THROW(data::changeDocument(program, afe), std::runtime_error);
}

TEST_F(Qualification, ThePharmacyIsKeptOnce) {
    fb::Connection program(db.embeddedSettings());
    data::setPharmacy(program, {"Farm\xE1" "cia Modelo", "11.222.333/0001-81"});
    data::setPharmacy(program, {"Farm\xE1" "cia Modelo de Manipula\xE7\xE3o", "11.222.333/0001-81"});
    const auto kept = data::pharmacy(program);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->name, "Farm\xE1" "cia Modelo de Manipula\xE7\xE3o");
    // The second call replaced the first one's row; reading the pharmacy back would not reveal a
    // second row, the count does.
    EXPECT_EQ(column(db, "select count(*) from QUIVANEL_FARMACIA"), (std::vector<std::string>{"1"}));
}

TEST_F(Qualification, AMergeMovesTheDocumentsAndADeletionKeepsThemAsHistory) {
    fb::Connection program(db.embeddedSettings());
    data::addDocument(program, document("0001", "AFE", "31/12/2027"));
    data::addDocument(program, document("0002", kSanitaria, "03/11/2026"));
    data::addDocument(program, document("0002", "AE", nullptr));
    const std::vector<data::ReadSupplier> read = data::readSuppliers(program);
    ASSERT_EQ(read.size(), 2u);
    // The first supplier is kept and the second merged into it, so 0001 ends with its own document
    // and the two of 0002.
    data::mergeSupplier(program, read[0], read[1]);
    EXPECT_EQ(data::documentCount(program, "0001"), 3);
    EXPECT_EQ(data::documentCount(program, "0002"), 0);

    // Deleted by any program: the documents stay, marked, and a new supplier of the same code
    // starts without them.
    db.runSql("delete from FORNECED where CODIGO = '0001';\n"
              "insert into FORNECED (CODIGO, NOME) values ('0001', 'Beta');\n");
    EXPECT_EQ(data::documentCount(program, "0001"), 0);
    EXPECT_EQ(data::supplierDocuments(program, "0001").size(), 0u);
    // All three are marked, including the two that came from 0002: after the merge they belong to
    // 0001 and share its deletion.
    EXPECT_EQ(column(db, "select count(*) from QUIVANEL_DOC_FORNECEDOR where EXCLUIDO is not null"),
              (std::vector<std::string>{"3"}));
}
