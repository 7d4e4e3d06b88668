#include "data/format_names.h"

#include "data/save_validation.h"
#include "data/udm.h"
#include "platform/dataset/errors.h"
#include "platform/firebird/error.h"
#include "window/rules/name_rules.h"

#include <optional>
#include <string>
#include <vector>

namespace quivanel::data {
namespace {

std::string codeAt(const ds::ClientDataSet& set, std::size_t codeColumn, std::size_t row) {
    return ds::displayText(set.rows()[row][codeColumn]);
}

// Makes the supplier with `code` current through the record set's own moves, so that its
// after-scroll remembers the supplier as every move does. Without re-reads it is the next row;
// otherwise it is looked for. False when it is no longer there.
bool moveTo(ds::ClientDataSet& set, std::size_t codeColumn, const std::string& code) {
    const auto here = set.recNo();
    if (here && codeAt(set, codeColumn, *here) == code) return true;
    if (here && *here + 1 < set.recordCount() && codeAt(set, codeColumn, *here + 1) == code) {
        set.next();
        return true;
    }
    return set.locateKey(code);
}

// The batch stopped because the database could not be reached (it did not answer, the connection
// was lost...): every later call would meet the same, and wait for it again.
bool databaseOutOfReach(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const fb::Error& e) {
        return data::databaseOutOfReach(e);
    } catch (const ds::ApplyError& e) {
        return e.cause() && data::databaseOutOfReach(*e.cause());
    } catch (...) {
        return false;
    }
}

void formatOne(ds::ClientDataSet& set) {
    set.edit();
    for (const char* column : {"NOME", "NOMEFANTASIA"}) {
        auto field = set.fieldByName(column);
        field.setAsString(window::formataNome(field.asString()));
    }
    set.post();
}

}  // namespace

bool TDM::FormatarNomes(const BatchProgress& progress, const BatchRefused& refused) {
    std::optional<std::string> remembered;
    try {
        if (Fornecedor.recNo()) remembered = Fornecedor.fieldByName("CODIGO").asString();
        formatEverySupplier(progress);
    } catch (const std::exception& error) {
        refused(error);
        return false;
    }
    if (!remembered) return true;
    try {
        Fornecedor.locateKey(*remembered);
    } catch (...) {
        // Not finding the way back is no failure of the batch.
    }
    return true;
}

void TDM::formatEverySupplier(const BatchProgress& progress) {
    ds::ClientDataSet& set = Fornecedor;
    // Ends an editing the user left, with the usual re-read, before the suppliers are counted.
    set.first();
    const std::size_t codeColumn = set.fieldIndex("CODIGO").value_or(0);
    std::vector<std::string> codes;
    codes.reserve(set.recordCount());
    for (std::size_t row = 0; row < set.recordCount(); ++row) codes.push_back(codeAt(set, codeColumn, row));
    const std::size_t total = codes.size();
    progress(0, total);

    deferReread_ = true;
    store_.beginBatch(storeBatchBound_);
    try {
        for (std::size_t i = 0; i < total; ++i) {
            if (moveTo(set, codeColumn, codes[i])) formatOne(set);
            progress(i + 1, total);
        }
        store_.endBatch();
    } catch (...) {
        // What was stored before the supplier that stopped the batch is committed before its error
        // is shown; when even that fails after a refusal, that failure is what the user must hear.
        // When the database was out of reach, the commit fails for the same cause (or commits
        // what it can) and the first error says it; the re-read waits for the next store or
        // cancel instead of waiting on the server again.
        std::exception_ptr error = std::current_exception();
        const bool outOfReach = databaseOutOfReach(error);
        try {
            store_.endBatch();
        } catch (...) {
            if (!outOfReach) error = std::current_exception();
        }
        try {
            if (outOfReach) owedDeferredReread();
            else endDeferredReread();
        } catch (...) {
            // The error that stopped the batch is the one to report.
        }
        std::rethrow_exception(error);
    }
    endDeferredReread();
}

}  // namespace quivanel::data
