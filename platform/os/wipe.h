#pragma once
// Memory that held a secret (a password, the users' encoded passwords) is overwritten before it
// is let go: freed memory keeps its bytes, and a core or a debugger would find them there.
#include <cstddef>
#include <string>
#include <utility>

namespace quivanel::os {

// Zeroes the bytes in a way the compiler keeps, though nothing reads them afterwards.
void wipeBytes(void* data, std::size_t size) noexcept;

// Zeroes the whole of the text's buffer, then empties it.
void wipe(std::string& text) noexcept;

// A text that is wiped when it goes.
struct WipedText {
    std::string text;
    WipedText() = default;
    // Taken from a temporary: whatever the move leaves in the temporary is wiped too.
    explicit WipedText(std::string&& t) : text(std::move(t)) { wipe(t); }
    explicit WipedText(const std::string& t) : text(t) {}
    WipedText(WipedText&& other) noexcept : text(std::move(other.text)) { wipe(other.text); }
    WipedText(const WipedText&) = delete;
    WipedText& operator=(const WipedText&) = delete;
    ~WipedText() { wipe(text); }
};

}  // namespace quivanel::os
