#pragma once
// The prepared statements of one attachment that are not in use, kept by their text so that a
// statement the program runs again is not prepared again. A statement handle lives only as long as
// its attachment: the connection empties the cache whenever it detaches or loses the attachment.
// Internal to the client layer.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quivanel::fb {

class StatementCache {
public:
    // A prepared statement at rest; destroying it frees its handle when the attachment still lives.
    struct Entry {
        virtual ~Entry() = default;
    };

    static constexpr std::size_t kCapacity = 32;

    // The idle statement prepared from `sql`, taken out of the cache; null when there is none.
    std::unique_ptr<Entry> take(std::string_view sql);
    // Keeps `entry` for the next statement of the same text. When one is kept already, or the cache
    // is full, the surplus (the least recently kept) is freed.
    void keep(std::string sql, std::unique_ptr<Entry> entry);
    void clear() noexcept;
    std::size_t size() const { return entries_.size(); }

private:
    struct Kept {
        std::string sql;
        std::unique_ptr<Entry> entry;
    };
    std::vector<Kept> entries_;  // least recently kept first
};

}  // namespace quivanel::fb
