#include "data/supplier_merge.h"

#include "data/history_merge.h"
#include "data/qualification_documents.h"
#include "data/trade_name_tables.h"
#include "platform/dataset/client_data_set.h"
#include "platform/dataset/errors.h"
#include "platform/firebird/connection.h"
#include "platform/firebird/error.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"

namespace quivanel::data {
namespace {

std::string lotsText(const std::vector<CollidingLot>& lots) {
    std::string text;
    for (const CollidingLot& lot : lots) {
        const std::string place =
            fb::isNull(lot.localEstoque) ? "sem local" : "local " + std::get<std::string>(lot.localEstoque);
        text += "\ncomponente " + lot.componente + ", lote " + lot.lote + ", " + place;
    }
    return text;
}

// Locks the supplier's row for the rest of the transaction, provided it still holds every column
// as read; another workstation's store that is still open makes this wait for it.
void lockAsRead(fb::Transaction& transaction, const ReadSupplier& supplier) {
    std::string sql = "select CODIGO from FORNECED where ";
    fb::Params params;
    for (std::size_t i = 0; i < kSupplierColumns.size(); ++i) {
        sql += std::string(i ? " and " : "") + kSupplierColumns[i];
        if (fb::isNull(supplier.row[i])) {
            sql += " is null";
        } else {
            sql += " = ?";
            params.push_back(supplier.row[i]);
        }
    }
    fb::Statement statement(transaction, sql + " with lock");
    try {
        statement.execute(params);
        if (statement.fetch()) return;
    } catch (const fb::Error& error) {
        if (error.kind() != fb::ErrorKind::UpdateConflict) throw;
    }
    throw SupplierChangedMeanwhile(
        "O fornecedor " + supplier.facts.code + " (" + supplier.facts.nomeFantasia +
        ") foi alterado ou exclu\xED" "do por outro usu\xE1rio depois que a lista foi lida. Nada foi gravado; confira "
        "a lista, lida novamente, e junte os fornecedores outra vez.");
}

// The merged supplier's stock rows that would land on a row that ends under the kept name with the
// same component, lot and stock place. Two rows without a place count as the same place: the
// database would keep both, and the user could no longer tell them apart. The kept supplier's rows
// are matched as the move matches the merged one's (the database's UPPER on both sides): a row of
// it in other letter cases is its stock too, and would collide with the moved row at its next
// rename.
std::vector<CollidingLot> collidingLots(fb::Transaction& transaction, const std::string& keptName,
                                        const std::string& mergedName) {
    fb::Statement statement(
        transaction,
        "select distinct a.COMPONENTE, a.LOTE, a.LOCAL_ESTOQUE from ESTLOTE a join ESTLOTE b "
        "on b.COMPONENTE = a.COMPONENTE and b.LOTE = a.LOTE and b.LOCAL_ESTOQUE is not distinct from a.LOCAL_ESTOQUE "
        "and b.RDB$DB_KEY <> a.RDB$DB_KEY "
        "where upper(a.FORNECEDOR) = upper(?) and a.FORNECEDOR <> ? "
        "and (upper(b.FORNECEDOR) = upper(?) or upper(b.FORNECEDOR) = upper(?)) "
        "order by 1, 2, 3");
    statement.execute({mergedName, keptName, keptName, mergedName});
    std::vector<CollidingLot> lots;
    while (statement.fetch()) {
        CollidingLot lot{std::string(statement.text(0)), std::string(statement.text(1)), fb::Null{}};
        if (!statement.isNull(2)) lot.localEstoque = std::string(statement.text(2));
        lots.push_back(std::move(lot));
    }
    return lots;
}

}  // namespace

StockCollision::StockCollision(std::vector<CollidingLot> lots)
    : std::runtime_error(
          "Os fornecedores n\xE3o foram juntados: o fornecedor mantido j\xE1 tem em estoque, no mesmo local, "
          "estes lotes do fornecedor que seria exclu\xED" "do:" +
          lotsText(lots) +
          "\nNada foi gravado. Acerte a posi\xE7\xE3o atual do estoque desses lotes e junte os fornecedores "
          "outra vez."),
      lots_(std::move(lots)) {}

TradeNameRows mergeSupplier(fb::Connection& connection, const ReadSupplier& kept, const ReadSupplier& merged) {
    const std::string& keptName = kept.facts.nomeFantasia;
    const std::string& mergedName = merged.facts.nomeFantasia;
    if (kept.facts.code == merged.facts.code)
        throw ds::DataSetError("Escolha dois fornecedores diferentes: o mantido e o que ser\xE1 juntado a ele.");
    fb::Transaction transaction = connection.startTransaction();
    lockAsRead(transaction, kept);
    lockAsRead(transaction, merged);
    if (auto lots = collidingLots(transaction, keptName, mergedName); !lots.empty())
        throw StockCollision(std::move(lots));

    TradeNameRows moved{};
    for (std::size_t t = 0; t < std::size(kPropagationTables); ++t) {
        try {
            moved[t] = carryTradeName(transaction, kPropagationTables[t], keptName, mergedName);
        } catch (const fb::Error& error) {
            if (error.kind() != fb::ErrorKind::UpdateConflict) throw;
            throw SupplierChangedMeanwhile(std::string("Um registro da tabela \"") + kPropagationTables[t].table +
                                           "\" do fornecedor " + merged.facts.code + " foi alterado por outro "
                                           "usu\xE1rio durante a jun\xE7\xE3o. Nada foi gravado; junte os "
                                           "fornecedores outra vez.");
        }
    }
    moveDocuments(transaction, merged.facts.code, kept.facts.code);
    fb::Statement remove(transaction, "delete from FORNECED where CODIGO = ?");
    remove.execute({merged.facts.code});
    recordMerge(transaction, merged.facts.code, kept.facts.code, keptName, moved);
    transaction.commit();
    return moved;
}

TradeNameRows mergeSupplierInto(ds::ClientDataSet& suppliers, fb::Connection& connection, const ReadSupplier& kept,
                                const ReadSupplier& merged) {
    if (suppliers.editing() || suppliers.hasPendingChanges())
        throw ds::DataSetError(
            "H\xE1 um fornecedor em edi\xE7\xE3o. Grave-o ou cancele a edi\xE7\xE3o antes de juntar fornecedores.");
    const TradeNameRows moved = mergeSupplier(connection, kept, merged);
    if (suppliers.active()) {
        suppliers.refresh();
        suppliers.locateKey(kept.facts.code);
    }
    return moved;
}

}  // namespace quivanel::data
