/*
 * Ties a merged supplier's deletion to the supplier that was kept, by one insert in the caller's
 * transaction. The insert finds the deletion by code and by the current transaction's number, so
 * it must run after the delete and before the commit.
 */
#include "data/history_merge.h"

#include "data/history_schema.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "platform/trace/trace.h"

namespace quivanel::data {

void recordMerge(fb::Transaction& transaction, const std::string& mergedCode, const std::string& keptCode,
                 const std::string& keptNomeFantasia, const std::array<std::int64_t, 5>& moved) noexcept {
    // The function is noexcept, so an exception leaving it would end the program; a failed query
    // must stop here.
    try {
        if (!historyInstalled(transaction)) return;
        // The deletion's own row is the one this transaction's trigger wrote for the merged code.
        fb::Statement statement(
            transaction,
            "insert into QUIVANEL_HIST_JUNCAO (ALTERACAO, CODIGO, CODIGO_MANTIDO, NOMEFANTASIA_MANTIDO, NFISCAL, "
            "COMPRAS, ESTLOTE, MOVEST, COMPEDID) select max(ID), ?, ?, ?, ?, ?, ?, ?, ? from QUIVANEL_HIST_FORNECED "
            "where CODIGO = ? and OPERACAO = 'E' and TRANSACAO = current_transaction");
        // The merged code is bound twice: first as the value stored in CODIGO, last as the code
        // the where clause looks for.
        statement.execute({mergedCode, keptCode, keptNomeFantasia, moved[0], moved[1], moved[2], moved[3], moved[4],
                           mergedCode});
    } catch (const std::exception& error) {
        trace::line(trace::Layer::DataModule, [&] { return std::string("the merge's history row failed: ") + error.what(); });
    }
}

}  // namespace quivanel::data
