/*
 * Parses a whole text as a 32-bit integer, either decimal with an optional sign or hexadecimal
 * after "$"; blanks and stray characters are refused. A sign cannot precede "$": "-$10" fails at
 * the "$".
 */
#include "integer_text.h"

namespace quivanel::text {

std::optional<std::int32_t> parseInteger(std::string_view s) {
    if (s.empty()) return std::nullopt;
    std::int64_t value = 0;
    if (s.front() == '$') {
        s.remove_prefix(1);
        if (s.empty()) return std::nullopt;
        for (char c : s) {
            int digit;
            if (c >= '0' && c <= '9') digit = c - '0';
            else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            else return std::nullopt;
            value = value * 16 + digit;
            // Tested after each digit, so that value stays far from overflowing its 64 bits
            // however long the text is.
            if (value > 0xFFFFFFFFLL) return std::nullopt;
        }
        // Hexadecimal names the 32 bits themselves: $FFFFFFFF is -1.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }
    bool negative = false;
    if (s.front() == '+' || s.front() == '-') {
        negative = s.front() == '-';
        s.remove_prefix(1);
        if (s.empty()) return std::nullopt;
    }
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // The limit is one above INT32_MAX so that "-2147483648" gets through; the same digits
        // without the minus are refused by the range check below.
        if (value > 2147483648LL) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::int32_t toInteger(std::string_view s) {
    if (auto v = parseInteger(s)) return *v;
    throw IntegerConversionError(s);
}

}  // namespace quivanel::text
