#pragma once
// The pure part of bringing a cache up to date with the rows changed since it was read: which
// reading statements allow it, and the merge of the changed rows into the cache.
#include "platform/dataset/field.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quivanel::ds {

// A reading statement of the form "select COLUMNS from TABLE order by COLUMN" (letters in any case),
// the only form whose changed rows can be selected alone and put in place by one column.
struct PlainSelect {
    std::string columns;  // as written
    std::string table;
    std::string orderBy;
};
std::optional<PlainSelect> parsePlainSelect(std::string_view sql);

// How the rows written since a cache was read go into it: the changed rows (every row written
// since, perhaps more) and the places in the cache of the rows they replace. Planned without
// touching the cache, so that a read on another thread leaves it to the cache's own thread.
struct RowMerge {
    std::vector<Row> changed;
    std::vector<std::size_t> replaced;  // ascending, each once
    std::size_t orderColumn = 0;
    bool listedByLog = false;  // the changed rows are those a change log listed
};

// Plans the merge of `changed` into `cache`, which holds the rows in the statement's order by
// column `orderColumn`: each changed row replaces the cached row of the same key, or joins the
// cache, at its place in the order. Only when the table's `tableRows` prove that nothing was
// deleted meanwhile (the merged cache would hold exactly as many rows); otherwise nothing.
std::optional<RowMerge> planMerge(const std::vector<Row>& cache, std::vector<Row> changed, std::size_t key,
                                  std::size_t orderColumn, std::int64_t tableRows);
// Plans the merge of the rows a change log listed: every cached row whose key is one of `keys`
// (each key written since, perhaps more) goes, and `found`, the rows those keys hold now, join
// the cache at their places in the order. Nothing deleted meanwhile can be missed: a deleted
// row's key is listed and holds no row.
RowMerge planKeyedMerge(const std::vector<Row>& cache, std::vector<Row> found, const std::vector<Value>& keys,
                        std::size_t key, std::size_t orderColumn);
// Carries out a merge planned on `cache` as it still stands.
void applyMerge(std::vector<Row>& cache, RowMerge merge);

}  // namespace quivanel::ds
