#pragma once
// The CNPJ check of a supplier. Besides the old all-digit numbers, the Receita Federal issues
// CNPJs whose first twelve characters may be capital letters (IN RFB 2.229/2024); both forms are
// checked by the same modulus-11 rule, each character counting as its ASCII code minus 48.
#include <string>
#include <string_view>

namespace quivanel::window {

// The characters of a typed CNPJ that count: digits and letters, a-z upper-cased; dots, slash,
// dash, blanks and everything else are ignored.
std::string cnpjCharacters(std::string_view typed);

// True when the text has 14 characters, the first twelve digits or A-Z, and its last two are the
// check digits computed from the first twelve.
bool validaDigitosCNPJ(std::string_view cnpj);

enum class CnpjVerdict { Acceptable, Refused, NeedsUniquenessCheck };

// Everything of the check that needs no database. NeedsUniquenessCheck puts the 14 characters
// into fourteenOut (cleared otherwise); only then may the caller run the uniqueness statement.
CnpjVerdict preCheckCnpj(std::string_view typed, std::string& fourteenOut);

// The uniqueness statement, with the 14 characters written into its text. Throws
// std::invalid_argument for anything but 14 characters of 0-9 and A-Z, so no input can change
// the statement.
std::string cnpjUniquenessSql(const std::string& fourteen);

}  // namespace quivanel::window
