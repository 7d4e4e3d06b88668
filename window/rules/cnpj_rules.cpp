/*
 * Reduces typed text to its CNPJ characters, checks their form and check digits, and builds the
 * statement that looks for other holders. preCheckCnpj joins the first steps and hands out the
 * characters only when they all pass. The statement builder tests its argument again, so it does
 * not rely on that call having come first.
 */
#include "window/rules/cnpj_rules.h"

#include "platform/text/casing.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace quivanel::window {
namespace {

constexpr std::size_t kCnpjLength = 14;
constexpr std::size_t kBaseLength = 12;  // the characters the check digits are computed from

constexpr std::array<int, kBaseLength> kFirstWeights{5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
// Shifted by one place, because the first check digit takes the weight 2 at the right end.
constexpr std::array<int, kBaseLength> kSecondWeights{6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3};

// Stored numbers lose slash, dots and dashes before the comparison, as the text they are compared
// with has none.
constexpr std::string_view kUniquenessSqlHead =
    "Select CODIGO from FORNECED  where replace(replace(replace(forneced.cnpj,'/',''),'.',''),'-','') = '";

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isCnpjCharacter(char c) { return isDigit(c) || (c >= 'A' && c <= 'Z'); }

// '0'-'9' count 0-9 and 'A'-'Z' count 17-42.
int valueOf(char c) { return c - '0'; }

// Remainders 0 and 1 give 0, since 11 minus them would not be a single digit.
int checkDigit(int sum) {
    const int remainder = sum % 11;
    return remainder < 2 ? 0 : 11 - remainder;
}

bool hasCnpjForm(std::string_view cnpj) {
    if (cnpj.size() != kCnpjLength) return false;
    const std::string_view base = cnpj.substr(0, kBaseLength);
    const std::string_view digits = cnpj.substr(kBaseLength);
    return std::all_of(base.begin(), base.end(), isCnpjCharacter) && std::all_of(digits.begin(), digits.end(), isDigit);
}

}  // namespace

std::string cnpjCharacters(std::string_view typed) {
    std::string kept;
    for (char c : typed) {
        const char upper = text::upperAscii(c);
        if (isCnpjCharacter(upper)) kept += upper;
    }
    return kept;
}

bool validaDigitosCNPJ(std::string_view cnpj) {
    // Must come first: the code below reads up to index 13.
    if (!hasCnpjForm(cnpj)) return false;
    int first = 0;
    int second = 0;
    for (std::size_t i = 0; i < kBaseLength; ++i) {
        first += valueOf(cnpj[i]) * kFirstWeights[i];
        second += valueOf(cnpj[i]) * kSecondWeights[i];
    }
    const int firstDigit = checkDigit(first);
    // For 112223330001 the sums are 102 and 104. 102 leaves 3, so the first digit is 8; 104 + 16 =
    // 120 leaves 10, so the second is 1.
    const int secondDigit = checkDigit(second + 2 * firstDigit);
    return valueOf(cnpj[12]) == firstDigit && valueOf(cnpj[13]) == secondDigit;
}

CnpjVerdict preCheckCnpj(std::string_view typed, std::string& fourteenOut) {
    fourteenOut.clear();
    std::string characters = cnpjCharacters(typed);
    if (characters.empty()) return CnpjVerdict::Acceptable;
    if (!validaDigitosCNPJ(characters)) return CnpjVerdict::Refused;
    fourteenOut = std::move(characters);
    return CnpjVerdict::NeedsUniquenessCheck;
}

std::string cnpjUniquenessSql(const std::string& fourteen) {
    // The text is written into the statement itself, so it must hold nothing that SQL could read.
    if (fourteen.size() != kCnpjLength || !std::all_of(fourteen.begin(), fourteen.end(), isCnpjCharacter)) {
        throw std::invalid_argument("CNPJ impr\xF3prio para a consulta de duplicidade: \"" + fourteen + "\"");
    }
    return std::string(kUniquenessSqlHead) + fourteen + "'";
}

}  // namespace quivanel::window
