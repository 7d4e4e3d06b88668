#pragma once
// How the register writes names: company, person and place names in one capitalisation with the
// Portuguese particles in small letters, and names without accents or special signs. Windows-1252
// bytes in and out; every input gives a result.
#include <string>
#include <string_view>

namespace quivanel::window {

// Trims and collapses blanks, capitalises each word, writes the particles de/da/do/das/dos/e in
// small letters, drops de/da/das/do/dos between the second and the last word, and writes the
// company form at the end as "S/A".
std::string formataNome(std::string_view input);

// Replaces the accented letters of the register's table by plain ones and, with removeSigns,
// removes the special signs. A text of spaces only gives the empty text.
std::string trocaCaracterEspecial(std::string_view input, bool removeSigns);

}  // namespace quivanel::window
