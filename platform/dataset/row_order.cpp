/*
 * Ranks two column values as the server would: orderedBefore settles nulls and numbers itself and
 * passes a pair of texts to compareAsDatabase.
 */
#include "platform/dataset/row_order.h"

#include <algorithm>

namespace quivanel::ds {

int compareAsDatabase(std::string_view a, std::string_view b) {
    const std::size_t n = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Without the cast, bytes from 0x80 up would sort before ASCII wherever char is signed.
        // "ab" and "ab " compare equal.
        const auto ca = static_cast<unsigned char>(i < a.size() ? a[i] : ' ');
        const auto cb = static_cast<unsigned char>(i < b.size() ? b[i] : ' ');
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return 0;
}

bool orderedBefore(const Value& a, const Value& b) {
    // Testing b first leaves two nulls equivalent, as sorting requires.
    if (fb::isNull(b)) return false;
    if (fb::isNull(a)) return true;
    const auto* ta = std::get_if<std::string>(&a);
    const auto* tb = std::get_if<std::string>(&b);
    if (ta && tb) return compareAsDatabase(*ta, *tb) < 0;
    auto number = [](const Value& v) {
        if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
        if (const auto* d = std::get_if<double>(&v)) return *d;
        return 0.0;
    };
    return number(a) < number(b);
}

}  // namespace quivanel::ds
