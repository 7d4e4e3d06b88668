/*
 * Converts a copy byte by byte, so the length never changes; in the blank test a tab or line break
 * counts as content.
 */
#include "casing.h"

#include <algorithm>

namespace quivanel::text {

std::string upperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = upperAscii(c);
    return out;
}

std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = lowerAscii(c);
    return out;
}

bool isBlank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; });
}

}  // namespace quivanel::text
