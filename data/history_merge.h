#pragma once
// The merge of duplicates tells the history which supplier the deleted one went into and how many
// rows of each of the five tables moved: the trigger on FORNECED records the deletion, the merge
// this row beside it.
#include <array>
#include <cstdint>
#include <string>

namespace quivanel::fb {
class Transaction;
}

namespace quivanel::data {

// In the merge's transaction, after the merged supplier's row was deleted; NFISCAL, COMPRAS,
// ESTLOTE, MOVEST and COMPEDID in this order. Nothing without the history's tables, and a failure
// is traced, never reported: the history is never the reason a merge is refused.
void recordMerge(fb::Transaction& transaction, const std::string& mergedCode, const std::string& keptCode,
                 const std::string& keptNomeFantasia, const std::array<std::int64_t, 5>& moved) noexcept;

}  // namespace quivanel::data
