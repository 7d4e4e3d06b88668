#pragma once
// The encoding in which the suite stores user names and passwords in USUARIOS: 2n letters for n
// bytes. Nothing decodes; a stored user is found by encoding the typed text the same way, so the
// parameters below must match those of the suite's user administration.
#include <string>
#include <string_view>

namespace quivanel::signin {

// Bit positions by which the bits of the whole text are rotated to the left.
inline constexpr int kRotation = 3;

// The letter of each 4-bit value, index 0 first.
inline constexpr std::string_view kCodecLetters = "BCDFGHJKLMNPQRST";

// A user holds this register's access mark when the second character of ACESSO has the code of
// the user name's initial plus this offset, modulo 256.
inline constexpr int kAccessOffset = 7;

// Encodes each byte as it is; callers upper-case first when case must not matter.
std::string PasswordCodec(std::string_view text);

}  // namespace quivanel::signin
