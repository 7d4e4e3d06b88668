#include "platform/dataset/incremental_read.h"

#include "platform/dataset/row_order.h"
#include "platform/text/casing.h"

#include <algorithm>
#include <optional>

namespace quivanel::ds {
namespace {

bool isNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

bool isName(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), isNameCharacter); }

std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

std::optional<PlainSelect> parsePlainSelect(std::string_view sql) {
    // Blanks of any kind count as one, so the keywords are found as words.
    std::string flat;
    for (char c : trimmed(sql)) flat += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
    const std::string upper = text::upperAscii(flat);
    if (!upper.starts_with("SELECT ")) return std::nullopt;
    const auto from = upper.find(" FROM ");
    const auto order = upper.find(" ORDER BY ");
    if (from == std::string::npos || order == std::string::npos || order < from) return std::nullopt;
    if (upper.find(" FROM ", from + 1) != std::string::npos) return std::nullopt;

    PlainSelect plain;
    // Positions found in the upper-case copy cut the original text: SELECT NAME FROM T ORDER BY
    // NAME gives 11 and 18, so T starts at 17.
    plain.columns = std::string(trimmed(std::string_view(flat).substr(7, from - 7)));
    plain.table = std::string(trimmed(std::string_view(flat).substr(from + 6, order - from - 6)));
    plain.orderBy = std::string(trimmed(std::string_view(flat).substr(order + 10)));
    // A WHERE, join, alias, DESC or second order column leaves a blank or comma, which isName
    // refuses.
    if (!isName(plain.table) || !isName(plain.orderBy) || plain.columns.empty()) return std::nullopt;
    // Plain column names only: no expressions, functions, DISTINCT or subqueries.
    for (char c : plain.columns)
        if (!isNameCharacter(c) && c != ',' && c != ' ') return std::nullopt;
    for (std::string_view word : {" DISTINCT ", " FIRST ", " SKIP "})
        if ((" " + text::upperAscii(plain.columns) + " ").find(word) != std::string::npos) return std::nullopt;
    return plain;
}

std::optional<RowMerge> planMerge(const std::vector<Row>& cache, std::vector<Row> changed, std::size_t key,
                                  std::size_t orderColumn, std::int64_t tableRows) {
    RowMerge merge{std::move(changed), {}, orderColumn};
    std::size_t joining = 0;
    for (const Row& row : merge.changed) {
        auto it = std::find_if(cache.begin(), cache.end(), [&](const Row& cached) { return cached[key] == row[key]; });
        if (it == cache.end()) ++joining;
        else merge.replaced.push_back(static_cast<std::size_t>(it - cache.begin()));
    }
    // With 10 cached rows and 3 changed ones, 1 of them new, tableRows must be 11; a deleted row,
    // which the changed rows cannot show, would make it 10.
    if (static_cast<std::int64_t>(cache.size() + joining) != tableRows) return std::nullopt;
    // applyMerge walks these positions with one cursor, which an unsorted or repeated entry would
    // block, leaving later old rows in place.
    std::sort(merge.replaced.begin(), merge.replaced.end());
    merge.replaced.erase(std::unique(merge.replaced.begin(), merge.replaced.end()), merge.replaced.end());
    return merge;
}

RowMerge planKeyedMerge(const std::vector<Row>& cache, std::vector<Row> found, const std::vector<Value>& keys,
                        std::size_t key, std::size_t orderColumn) {
    RowMerge merge{std::move(found), {}, orderColumn};
    // A pass over the whole cache touches every row held, a cost that grows with the table. A row
    // whose ordering value is unchanged (most edits) is among the cached rows of the ordering value
    // it has now, found by halving; the cache is passed over only for the keys not found there
    // (deleted, new, or moved in the order). A key is held by one row at most.
    const auto before = [&](const Row& a, const Row& b) { return orderedBefore(a[orderColumn], b[orderColumn]); };
    std::vector<Value> unplaced;
    for (const Value& written : keys) {
        const auto now = std::find_if(merge.changed.begin(), merge.changed.end(),
                                      [&](const Row& row) { return row[key] == written; });
        std::optional<std::size_t> at;
        if (now != merge.changed.end()) {
            const auto [from, to] = std::equal_range(cache.begin(), cache.end(), *now, before);
            const auto held = std::find_if(from, to, [&](const Row& row) { return row[key] == written; });
            if (held != to) at = static_cast<std::size_t>(held - cache.begin());
        }
        if (at) merge.replaced.push_back(*at);
        else unplaced.push_back(written);
    }
    if (!unplaced.empty())
        for (std::size_t i = 0; i < cache.size(); ++i)
            if (std::find(unplaced.begin(), unplaced.end(), cache[i][key]) != unplaced.end()) merge.replaced.push_back(i);
    std::sort(merge.replaced.begin(), merge.replaced.end());
    merge.replaced.erase(std::unique(merge.replaced.begin(), merge.replaced.end()), merge.replaced.end());
    return merge;
}

void applyMerge(std::vector<Row>& cache, RowMerge merge) {
    // The usual store: one row replaced by its new version, which goes where the old one stood. It
    // is written over in place, rather than every row after it moved out and back.
    if (merge.replaced.size() == 1 && merge.changed.size() == 1) {
        const std::size_t at = merge.replaced.front();
        const Value& now = merge.changed.front()[merge.orderColumn];
        if (at < cache.size() && (at == 0 || !orderedBefore(now, cache[at - 1][merge.orderColumn])) &&
            (at + 1 == cache.size() || orderedBefore(now, cache[at + 1][merge.orderColumn]))) {
            cache[at] = std::move(merge.changed.front());
            return;
        }
    }
    std::size_t kept = 0, next = 0;
    for (std::size_t i = 0; i < cache.size(); ++i) {
        if (next < merge.replaced.size() && merge.replaced[next] == i) {
            ++next;
            continue;
        }
        if (kept != i) cache[kept] = std::move(cache[i]);
        ++kept;
    }
    cache.resize(kept);
    for (Row& row : merge.changed) {
        auto at = std::upper_bound(cache.begin(), cache.end(), row, [&](const Row& a, const Row& b) {
            return orderedBefore(a[merge.orderColumn], b[merge.orderColumn]);
        });
        cache.insert(at, std::move(row));
    }
}

}  // namespace quivanel::ds
