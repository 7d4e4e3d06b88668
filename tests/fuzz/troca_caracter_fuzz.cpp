// Any bytes through the accent and sign cleaning, with and without removing the signs.
#include <cstdint>
#include <string_view>

#include "platform/text/casing.h"
#include "tests/fuzz/fuzz_check.h"
#include "window/rules/name_rules.h"

using namespace quivanel;

// Passes the same bytes through trocaCaracterEspecial with signs kept and then removed, checking
// the length of each result and that a second cleaning changes nothing.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string kept = window::trocaCaracterEspecial(input, false);
    // Blank input is the exception and must come back empty; a 3-byte text that is not blank must
    // give 3 bytes.
    fuzz::require(kept.size() == (text::isBlank(input) ? 0 : input.size()),
                  "without removing signs every character has one replacement");
    const std::string cleaned = window::trocaCaracterEspecial(input, true);
    fuzz::require(cleaned.size() <= input.size(), "cleaning never lengthens a text");
    // A blank result skips the second pass, so it need not survive unchanged.
    fuzz::require(text::isBlank(cleaned) || window::trocaCaracterEspecial(cleaned, true) == cleaned,
                  "a cleaned text has nothing left to clean");
    return 0;
}
