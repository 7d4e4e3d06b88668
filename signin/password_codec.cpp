#include "signin/password_codec.h"

#include <cstdint>

namespace quivanel::signin {

static_assert(kRotation >= 1 && kRotation <= 7);
static_assert(kCodecLetters.size() == 16);

std::string PasswordCodec(std::string_view text) {
    const std::size_t n = text.size();
    std::string out;
    out.reserve(2 * n);
    // The text's bits rotated left as one string make byte k of the low bits of code k and the
    // high bits of code k+1 (wrapping to the first); the letters take those bytes last first.
    for (std::size_t k = n; k-- > 0;) {
        const auto current = static_cast<std::uint8_t>(text[k]);
        const auto next = static_cast<std::uint8_t>(text[(k + 1) % n]);
        const auto rotated = static_cast<std::uint8_t>((current << kRotation) | (next >> (8 - kRotation)));
        out += kCodecLetters[rotated >> 4];
        out += kCodecLetters[rotated & 0x0F];
    }
    return out;
}

}  // namespace quivanel::signin
