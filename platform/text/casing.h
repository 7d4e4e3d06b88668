#pragma once
// Case changes of the suite: only the unaccented letters a-z and A-Z change; every other byte,
// accented Windows-1252 letters included, keeps its form.
#include <string>
#include <string_view>

namespace quivanel::text {

constexpr char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string upperAscii(std::string_view s);
std::string lowerAscii(std::string_view s);

// A text of fixed capacity keeps its first characters and silently drops the rest.
inline std::string keepFirst(std::string_view s, std::size_t capacity) {
    return std::string(s.substr(0, capacity));
}

// True when the text is empty or made only of spaces (character 32).
bool isBlank(std::string_view s);

}  // namespace quivanel::text
