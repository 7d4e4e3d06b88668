/*
 * Reads and writes the supplier documents, the required types and the pharmacy's row through
 * Firebird statements. A function given a connection starts a transaction and commits it before
 * returning; one given a transaction leaves the commit to its caller, so its work stands or falls
 * with the caller's. When something throws on the way, the commit is not reached. A set EXCLUIDO
 * takes a row out of the lists, the count and the changes to single documents.
 */
#include "data/qualification_documents.h"

#include "platform/firebird/blob.h"
#include "platform/firebird/connection.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"

#include <stdexcept>

namespace quivanel::data {
namespace {

// readDocuments takes these columns by position, 0 for ID up to 7 for ARQUIVO_NOME, so a change of
// order here must be made there too. ARQUIVO is absent, so listing documents reads no scans.
constexpr const char* kColumns = "ID, CODIGO, TIPO, NUMERO, EMISSAO, VALIDADE, OBSERVACAO, ARQUIVO_NOME";

fb::Value dateValue(const std::optional<Date>& date) {
    return date ? fb::Value(isoDate(*date)) : fb::Value(fb::Null{});
}
fb::Value textOrNull(const std::string& text) { return text.empty() ? fb::Value(fb::Null{}) : fb::Value(text); }

// The text in `where` lands right after an existing condition, so it must be empty or begin with "
// and "; its question marks are filled from `params` in order.
std::vector<SupplierDocument> readDocuments(fb::Transaction& transaction, const std::string& where,
                                            const fb::Params& params) {
    fb::Statement statement(transaction, std::string("select ") + kColumns +
                                             " from QUIVANEL_DOC_FORNECEDOR where EXCLUIDO is null" + where +
                                             " order by CODIGO, TIPO, VALIDADE, ID");
    statement.execute(params);
    std::vector<SupplierDocument> documents;
    while (statement.fetch()) {
        SupplierDocument d;
        d.id = std::get<std::int64_t>(statement.value(0));
        d.code = statement.text(1);
        d.type = statement.text(2);
        d.number = statement.text(3);
        d.issued = parseIsoDate(statement.text(4));
        d.expiry = parseIsoDate(statement.text(5));
        d.note = statement.text(6);
        d.fileName = statement.text(7);
        documents.push_back(std::move(d));
    }
    return documents;
}

// The limit itself passes: 10485760 bytes are accepted, one more is refused. Both callers check
// before they start a transaction, so an oversized file never reaches the database.
void checkFile(const std::string& bytes) {
    if (bytes.size() > kMaxDocumentFile)
        throw std::runtime_error("O arquivo tem mais de 10 MB e n\xE3o foi anexado. Digitalize o documento com "
                                 "resolu\xE7\xE3o menor, ou em preto e branco, e anexe-o outra vez.");
}

// Must run after the statement and before the commit: its exception then leaves the calling
// function with nothing committed. Zero rows means that no row has the ID or that its EXCLUIDO is
// set.
void changedOne(const fb::Statement& statement) {
    if (statement.affectedRows() != 1)
        throw std::runtime_error("O documento foi removido por outro usu\xE1rio. Nada foi gravado; a lista foi "
                                 "lida outra vez.");
}

}  // namespace

std::vector<SupplierDocument> supplierDocuments(fb::Connection& connection, const std::string& code) {
    fb::Transaction transaction = connection.startTransaction(fb::TransactionKind::ReadOnly);
    std::vector<SupplierDocument> documents = readDocuments(transaction, " and CODIGO = ?", {code});
    transaction.commit();
    return documents;
}

std::vector<SupplierDocument> allDocuments(fb::Transaction& transaction) { return readDocuments(transaction, "", {}); }

std::int64_t addDocument(fb::Connection& connection, const SupplierDocument& document,
                         const std::optional<std::string>& file) {
    if (file) checkFile(*file);
    fb::Transaction transaction = connection.startTransaction();
    fb::Value blob = fb::Null{};
    // A Firebird blob belongs to the transaction that creates it until a row refers to it, so it
    // is written in the one that inserts the document.
    if (file) blob = fb::createBlob(transaction, *file);
    fb::Statement insert(transaction,
                         "insert into QUIVANEL_DOC_FORNECEDOR (CODIGO, TIPO, NUMERO, EMISSAO, VALIDADE, OBSERVACAO, "
                         "ARQUIVO, ARQUIVO_NOME) values (?, ?, ?, ?, ?, ?, ?, ?) returning ID");
    // The file name is stored only together with a file; a name given without bytes becomes NULL.
    insert.execute({document.code, document.type, textOrNull(document.number), dateValue(document.issued),
                    dateValue(document.expiry), textOrNull(document.note), blob,
                    file ? textOrNull(document.fileName) : fb::Value(fb::Null{})});
    insert.fetch();
    const std::int64_t id = std::get<std::int64_t>(insert.value(0));
    transaction.commit();
    return id;
}

// Leaves the supplier's code and the scanned file as they are; attachDocumentFile replaces the
// file.
void changeDocument(fb::Connection& connection, const SupplierDocument& document) {
    fb::Transaction transaction = connection.startTransaction();
    fb::Statement update(transaction,
                         "update QUIVANEL_DOC_FORNECEDOR set TIPO = ?, NUMERO = ?, EMISSAO = ?, VALIDADE = ?, "
                         "OBSERVACAO = ? where ID = ? and EXCLUIDO is null");
    update.execute({document.type, textOrNull(document.number), dateValue(document.issued),
                    dateValue(document.expiry), textOrNull(document.note), document.id});
    changedOne(update);
    transaction.commit();
}

// Issues a delete instead of setting EXCLUIDO. A row already marked does not match, so changedOne
// reports it as gone.
void removeDocument(fb::Connection& connection, std::int64_t id) {
    fb::Transaction transaction = connection.startTransaction();
    fb::Statement remove(transaction, "delete from QUIVANEL_DOC_FORNECEDOR where ID = ? and EXCLUIDO is null");
    remove.execute({id});
    changedOne(remove);
    transaction.commit();
}

void attachDocumentFile(fb::Connection& connection, std::int64_t id, const std::string& fileName,
                        const std::string& bytes) {
    checkFile(bytes);
    fb::Transaction transaction = connection.startTransaction();
    const fb::BlobId blob = fb::createBlob(transaction, bytes);
    fb::Statement update(transaction,
                         "update QUIVANEL_DOC_FORNECEDOR set ARQUIVO = ?, ARQUIVO_NOME = ? where ID = ? and "
                         "EXCLUIDO is null");
    update.execute({blob, fileName, id});
    changedOne(update);
    transaction.commit();
}

std::string documentFile(fb::Connection& connection, std::int64_t id) {
    fb::Transaction transaction = connection.startTransaction(fb::TransactionKind::ReadOnly);
    fb::Statement select(transaction, "select ARQUIVO from QUIVANEL_DOC_FORNECEDOR where ID = ?");
    select.execute({id});
    // An unknown ID gives an empty string, the same as a document without a scan.
    std::string bytes = select.fetch() ? std::string(select.text(0)) : std::string();
    transaction.commit();
    return bytes;
}

// Lets qualificationList read the types in the same view as its suppliers and documents; the
// overload below wraps this one in its own transaction.
std::vector<std::string> requiredTypes(fb::Transaction& transaction) {
    fb::Statement select(transaction, "select TIPO from QUIVANEL_DOC_EXIGIDO order by TIPO");
    select.execute();
    std::vector<std::string> types;
    while (select.fetch()) types.emplace_back(select.text(0));
    return types;
}

std::vector<std::string> requiredTypes(fb::Connection& connection) {
    fb::Transaction transaction = connection.startTransaction(fb::TransactionKind::ReadOnly);
    std::vector<std::string> types = requiredTypes(transaction);
    transaction.commit();
    return types;
}

// The old set is cleared and the new one written in one transaction, so a failing insert leaves
// the former types in force. An empty list leaves no type required.
void setRequiredTypes(fb::Connection& connection, const std::vector<std::string>& types) {
    fb::Transaction transaction = connection.startTransaction();
    fb::Statement(transaction, "delete from QUIVANEL_DOC_EXIGIDO").execute();
    fb::Statement insert(transaction, "insert into QUIVANEL_DOC_EXIGIDO (TIPO) values (?)");
    for (const std::string& type : types) insert.execute({type});
    transaction.commit();
}

std::optional<Pharmacy> pharmacy(fb::Connection& connection) {
    fb::Transaction transaction = connection.startTransaction(fb::TransactionKind::ReadOnly);
    fb::Statement select(transaction, "select first 1 NOME, CNPJ from QUIVANEL_FARMACIA");
    select.execute();
    std::optional<Pharmacy> found;
    if (select.fetch()) found = Pharmacy{std::string(select.text(0)), std::string(select.text(1))};
    transaction.commit();
    return found;
}

// Delete and insert in one transaction replace the former row, so that pharmacy(), which reads
// just the first row, finds the new name and CNPJ.
void setPharmacy(fb::Connection& connection, const Pharmacy& pharmacy) {
    fb::Transaction transaction = connection.startTransaction();
    fb::Statement(transaction, "delete from QUIVANEL_FARMACIA").execute();
    fb::Statement(transaction, "insert into QUIVANEL_FARMACIA (NOME, CNPJ) values (?, ?)")
        .execute({pharmacy.name, pharmacy.cnpj});
    transaction.commit();
}

std::int64_t documentCount(fb::Connection& connection, const std::string& code) {
    fb::Transaction transaction = connection.startTransaction(fb::TransactionKind::ReadOnly);
    fb::Statement select(transaction,
                         "select count(*) from QUIVANEL_DOC_FORNECEDOR where CODIGO = ? and EXCLUIDO is null");
    select.execute({code});
    const std::int64_t count = select.fetch() ? std::get<std::int64_t>(select.value(0)) : 0;
    transaction.commit();
    return count;
}

void moveDocuments(fb::Transaction& transaction, const std::string& mergedCode, const std::string& keptCode) {
    // A statement naming a missing table fails when Firebird prepares it, so the system catalogue
    // is asked first and a database without the table is left alone.
    fb::Statement there(transaction,
                        "select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'QUIVANEL_DOC_FORNECEDOR'");
    there.execute();
    if (!there.fetch() || std::get<std::int64_t>(there.value(0)) == 0) return;
    fb::Statement move(transaction,
                       "update QUIVANEL_DOC_FORNECEDOR set CODIGO = ? where CODIGO = ? and EXCLUIDO is null");
    // The kept code fills the set clause and the merged one the condition; swapped, the documents
    // would move the wrong way. No row count is checked, since a supplier may have no documents.
    move.execute({keptCode, mergedCode});
}

}  // namespace quivanel::data
