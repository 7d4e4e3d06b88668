#pragma once
// Every current supplier with its documents and its qualification, worst first: the list the
// "Qualifica\xE7\xE3o" panel shows, exports and prints for the health inspection.
#include "data/qualification_documents.h"
#include "data/qualification_status.h"

#include <array>
#include <string>
#include <vector>

namespace quivanel::fb {
class Connection;
}

namespace quivanel::data {

struct QualifiedSupplier {
    std::string code, nome, nomeFantasia, cnpj;
    std::vector<SupplierDocument> documents;
    Qualification qualification;
    DocumentState worst;  // of its worst type; Valid when it holds and needs nothing
};

// In one consistent view of the database: the suppliers, their documents and the required types.
// Worst first, then the soonest to expire, then by trade name.
std::vector<QualifiedSupplier> qualificationList(fb::Connection& connection, const Date& today);

inline constexpr std::array<const char*, 5> kQualificationTitles = {
    "C\xF3" "digo", "Nome Fantasia", "Raz\xE3o Social", "Situa\xE7\xE3o", "Documentos"};

// The cells of a supplier, in the order of kQualificationTitles; "Documentos" lists each type with
// its state ("AFE: V\xE1lido at\xE9 31/12/2027; Licen\xE7a Sanit\xE1ria: Falta").
std::array<std::string, 5> qualificationCells(const QualifiedSupplier& supplier);

// The state of a type as the list and the report write it.
std::string typeStateText(const TypeState& type);

}  // namespace quivanel::data
