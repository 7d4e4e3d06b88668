#pragma once
// The suppliers' documents in the register's own tables (version 2 of db/historico.sql): reading,
// adding, changing and removing them each in one transaction, their scanned files, the site's
// required types and the pharmacy's own name and CNPJ.
#include "data/qualification_status.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quivanel::fb {
class Connection;
class Transaction;
}  // namespace quivanel::fb

namespace quivanel::data {

// The types a document may be of, in the order the panel offers them.
inline constexpr const char* kDocumentTypes[] = {
    "AFE", "AE", "Licen\xE7" "a Sanit\xE1ria", "Certid\xE3o de Regularidade T\xE9" "cnica",
    "Certificado de Boas Pr\xE1ticas", "Outro"};

// A scanned document may be this large at most.
inline constexpr std::size_t kMaxDocumentFile = 10 * 1024 * 1024;

struct SupplierDocument {
    std::int64_t id = 0;  // 0 until stored
    std::string code;     // the supplier's
    std::string type, number;
    std::optional<Date> issued, expiry;
    std::string note;
    std::string fileName;  // empty: no scanned file
};

// The documents of the supplier `code`, by type and expiry; without the scanned files' bytes.
std::vector<SupplierDocument> supplierDocuments(fb::Connection& connection, const std::string& code);
// Every current supplier's documents, in `transaction` (the qualification list's one view).
std::vector<SupplierDocument> allDocuments(fb::Transaction& transaction);

// Each in a transaction of its own, committed before it returns. A file given is stored with the
// document (`fileName` names it); adding returns the new document's id.
std::int64_t addDocument(fb::Connection& connection, const SupplierDocument& document,
                         const std::optional<std::string>& file = std::nullopt);
void changeDocument(fb::Connection& connection, const SupplierDocument& document);
void removeDocument(fb::Connection& connection, std::int64_t id);
void attachDocumentFile(fb::Connection& connection, std::int64_t id, const std::string& fileName,
                        const std::string& bytes);
// The scanned file's bytes, empty when it has none.
std::string documentFile(fb::Connection& connection, std::int64_t id);

std::vector<std::string> requiredTypes(fb::Connection& connection);
std::vector<std::string> requiredTypes(fb::Transaction& transaction);
void setRequiredTypes(fb::Connection& connection, const std::vector<std::string>& types);

struct Pharmacy {
    std::string name, cnpj;
};
// Nothing until it is first given.
std::optional<Pharmacy> pharmacy(fb::Connection& connection);
void setPharmacy(fb::Connection& connection, const Pharmacy& pharmacy);

// How many current documents the supplier `code` has (the deletion asks before it marks them).
std::int64_t documentCount(fb::Connection& connection, const std::string& code);

// In a merge's transaction, before the merged supplier is deleted: its documents go to the kept
// one. Nothing without the tables. Unlike the merge's history row, a failure refuses the merge:
// documents left behind would be marked as a deleted supplier's.
void moveDocuments(fb::Transaction& transaction, const std::string& mergedCode, const std::string& keptCode);

}  // namespace quivanel::data
