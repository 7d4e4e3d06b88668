/*
 * Holds idle prepared statements in a small vector searched by exact text; take moves ownership
 * out to the caller and keep moves it back in.
 */
#include "platform/firebird/statement_cache.h"

#include <algorithm>

namespace quivanel::fb {

std::unique_ptr<StatementCache::Entry> StatementCache::take(std::string_view sql) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Kept& k) { return k.sql == sql; });
    if (it == entries_.end()) return nullptr;
    std::unique_ptr<Entry> entry = std::move(it->entry);
    // The entry was moved out first, so erasing does not destroy it.
    entries_.erase(it);
    return entry;
}

void StatementCache::keep(std::string sql, std::unique_ptr<Entry> entry) {
    if (std::any_of(entries_.begin(), entries_.end(), [&](const Kept& k) { return k.sql == sql; })) return;
    if (entries_.size() >= kCapacity) entries_.erase(entries_.begin());
    entries_.push_back({std::move(sql), std::move(entry)});
}

void StatementCache::clear() noexcept { entries_.clear(); }

}  // namespace quivanel::fb
