#include "platform/dataset/incremental_read.h"

#include "platform/dataset/row_order.h"
#include "platform/text/casing.h"

#include <algorithm>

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
    plain.columns = std::string(trimmed(std::string_view(flat).substr(7, from - 7)));
    plain.table = std::string(trimmed(std::string_view(flat).substr(from + 6, order - from - 6)));
    plain.orderBy = std::string(trimmed(std::string_view(flat).substr(order + 10)));
    if (!isName(plain.table) || !isName(plain.orderBy) || plain.columns.empty()) return std::nullopt;
    // Plain column names only: no expressions, functions, DISTINCT or subqueries.
    for (char c : plain.columns)
        if (!isNameCharacter(c) && c != ',' && c != ' ') return std::nullopt;
    for (std::string_view word : {" DISTINCT ", " FIRST ", " SKIP "})
        if ((" " + text::upperAscii(plain.columns) + " ").find(word) != std::string::npos) return std::nullopt;
    return plain;
}

bool mergeChanges(std::vector<Row>& cache, std::vector<Row> changed, std::size_t key, std::size_t orderColumn,
                  std::int64_t tableRows) {
    // Where each changed row stood in the cache, if it did.
    std::vector<std::size_t> replaced;
    std::size_t joining = 0;
    for (const Row& row : changed) {
        auto it = std::find_if(cache.begin(), cache.end(), [&](const Row& cached) { return cached[key] == row[key]; });
        if (it == cache.end()) ++joining;
        else replaced.push_back(static_cast<std::size_t>(it - cache.begin()));
    }
    if (static_cast<std::int64_t>(cache.size() + joining) != tableRows) return false;

    std::sort(replaced.begin(), replaced.end());
    replaced.erase(std::unique(replaced.begin(), replaced.end()), replaced.end());
    std::size_t kept = 0, next = 0;
    for (std::size_t i = 0; i < cache.size(); ++i) {
        if (next < replaced.size() && replaced[next] == i) {
            ++next;
            continue;
        }
        if (kept != i) cache[kept] = std::move(cache[i]);
        ++kept;
    }
    cache.resize(kept);
    for (Row& row : changed) {
        auto at = std::upper_bound(cache.begin(), cache.end(), row, [&](const Row& a, const Row& b) {
            return orderedBefore(a[orderColumn], b[orderColumn]);
        });
        cache.insert(at, std::move(row));
    }
    return true;
}

}  // namespace quivanel::ds
