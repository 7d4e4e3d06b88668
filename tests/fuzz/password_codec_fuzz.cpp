// Any user name or password through the suite's encoding.
#include <cstdint>
#include <string_view>

#include "signin/password_codec.h"
#include "tests/fuzz/fuzz_check.h"

using namespace quivanel;

// Encodes arbitrary bytes, NUL included, and checks only the shape of the result: 3 bytes must
// give 6 letters, all from kCodecLetters, and an empty input an empty text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string encoded = signin::PasswordCodec(input);
    fuzz::require(encoded.size() == 2 * input.size(), "two letters for each byte");
    fuzz::require(encoded.find_first_not_of(signin::kCodecLetters) == std::string::npos, "only the codec's letters");
    return 0;
}
