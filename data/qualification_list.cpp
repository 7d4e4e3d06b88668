/*
 * Builds the qualification list and the text of its cells. Suppliers, documents and required types
 * are read in one transaction, the documents are hung on their suppliers by code, and after the
 * commit qualify works out each supplier's state in memory. qualificationCells then turns one
 * supplier into a row of text, with typeStateText wording each type.
 */
#include "data/qualification_list.h"

#include "platform/firebird/connection.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"

#include <algorithm>
#include <limits>
#include <tuple>
#include <unordered_map>

namespace quivanel::data {

std::vector<QualifiedSupplier> qualificationList(fb::Connection& connection, const Date& today) {
    // Snapshot keeps the three selects on the same state: a document that another workstation
    // commits between them stays out of view.
    fb::Transaction transaction = connection.startTransaction(fb::TransactionKind::Snapshot);
    std::vector<QualifiedSupplier> suppliers;
    std::unordered_map<std::string, std::size_t> byCode;
    {
        fb::Statement select(transaction, "select CODIGO, NOME, NOMEFANTASIA, CNPJ from FORNECED");
        select.execute();
        while (select.fetch()) {
            QualifiedSupplier s;
            s.code = select.text(0);
            s.nome = select.text(1);
            s.nomeFantasia = select.text(2);
            s.cnpj = select.text(3);
            // Positions are kept, not pointers, because the vector moves its elements as it grows.
            byCode.emplace(s.code, suppliers.size());
            suppliers.push_back(std::move(s));
        }
    }
    // A document whose code matches no supplier read above is left out.
    for (SupplierDocument& d : allDocuments(transaction))
        if (auto found = byCode.find(d.code); found != byCode.end()) suppliers[found->second].documents.push_back(std::move(d));
    const std::vector<std::string> required = requiredTypes(transaction);
    transaction.commit();

    std::vector<DocumentFacts> facts;
    for (QualifiedSupplier& s : suppliers) {
        facts.clear();
        for (const SupplierDocument& d : s.documents) facts.push_back({d.type, d.expiry});
        s.qualification = qualify(facts, required, today);
        // qualify sorts the types worst first, so the front one speaks for the supplier. With no
        // types, the largest int puts the supplier after those whose valid document has an expiry
        // date.
        if (!s.qualification.types.empty()) s.worst = s.qualification.types.front().state;
        else s.worst = {DocumentStatus::Valid, std::numeric_limits<int>::max()};
    }
    std::sort(suppliers.begin(), suppliers.end(), [](const QualifiedSupplier& a, const QualifiedSupplier& b) {
        return std::tie(a.worst.status, a.worst.daysLeft, a.nomeFantasia, a.code) <
               std::tie(b.worst.status, b.worst.daysLeft, b.nomeFantasia, b.code);
    });
    return suppliers;
}

std::string typeStateText(const TypeState& type) {
    std::string text = type.type + ": " + statusText(type.state);
    // An expired type reads "AFE: Vencido em 03/11/2026"; a type without an expiry, a missing one
    // included, gets no date.
    if (type.expiry && type.state.status == DocumentStatus::Expired) text += " em " + brazilianDate(*type.expiry);
    else if (type.expiry) text += " (at\xE9 " + brazilianDate(*type.expiry) + ")";
    return text;
}

std::array<std::string, 5> qualificationCells(const QualifiedSupplier& supplier) {
    std::string documents;
    for (const TypeState& t : supplier.qualification.types) documents += (documents.empty() ? "" : "; ") + typeStateText(t);
    return {supplier.code, supplier.nomeFantasia, supplier.nome, statusText(supplier.worst), documents};
}

}  // namespace quivanel::data
