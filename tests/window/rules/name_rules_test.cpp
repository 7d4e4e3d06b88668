/*
 * Checks two text rules for names against tables of inputs and exact results. formataNome turns a
 * typed name into its display form: capitals, single blanks, dropped particles and the company
 * form S/A. trocaCaracterEspecial works byte by byte, replacing accented letters and removing
 * signs on request; its last test goes through all 256 byte values. Texts hold one byte per
 * letter.
 */
#include "window/rules/name_rules.h"

#include <gtest/gtest.h>

#include <string>

using quivanel::window::formataNome;
using quivanel::window::trocaCaracterEspecial;

namespace {

// Zero or fewer times gives an empty text.
std::string repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

}  // namespace

TEST(FormataNome, NormalisesNames) {
    struct Case { std::string input, result; };
    // The rows pin where a particle is dropped: as first or second word it stays, from the third
    // on it goes. "ALFA DE BETA DA GAMA DO DELTA" keeps DE, its second word, and loses DA and DO,
    // its fourth and sixth. Accented capitals stay capital inside a word, as in "JOS\xC9". "S.A"
    // is replaced even inside a word, unlike "S A".
    const Case cases[] = {
        {"DROGARIA S\xC3O PAULO LTDA", "Drogaria S\xC3o Paulo Ltda"},
        {"drogaria sao paulo ltda", "Drogaria Sao Paulo Ltda"},
        {"LABORATORIO FARMACEUTICO DE SAO PAULO", "Laboratorio Farmaceutico Sao Paulo"},
        {"FARMACIA E DROGARIA DO POVO", "Farmacia e Drogaria Povo"},
        {"ALFA DE BETA DA GAMA DO DELTA", "Alfa de Beta Gama Delta"},
        {"ABC DO BRASIL", "Abc do Brasil"},
        {"CASA DO", "Casa do"},
        {"de souza & cia", "de Souza & Cia"},
        {"JOS\xC9 DA SILVA", "Jos\xC9 da Silva"},
        {"  dos   santos  ", "dos Santos"},
        {"EMPRESA S.A", "Empresa S/A"},
        {"empresa s/a", "Empresa S/A"},
        {"EMPRESA S A", "Empresa S/A"},
        {"EMPRESA S.A.", "Empresa S/A"},
        {"EMPRESA S /A", "Empresa S/A"},
        {"EMPRESA S/ A", "Empresa S/A"},
        {"EMPRESA SA", "Empresa S/A"},
        {"Empresa Rosa", "Empresa Rosa"},
        {"S.A", "S/A"},
        // "S A" as words of their own only: the S of a longer word is no company form.
        {"LOJAS A", "Lojas A"},
        {"S A", "S/A"},
        {"CASAS.A", "CasaS/A"},
        {"   ", ""},
        {"", ""},
        // " SA" needs its blank: a lone word stays a word.
        {"SA", "Sa"},
        // Control characters trim like blanks; bytes above 127 are letters and never trimmed.
        {"\t\r\n", ""},
        {"\tFARMACIA CENTRAL\r\n", "Farmacia Central"},
        {"CAF\xC9", "Caf\xC9"},
        {"\xC9RICA \xC1GUA", "\xC9rica \xC1gua"},
        // Longer than any stored name: every word is kept and the dropping rule still holds.
        {repeated("DA CASA ", 40), "da Casa" + repeated(" Casa", 39)},
    };
    for (const auto& c : cases) EXPECT_EQ(formataNome(c.input), c.result) << '"' << c.input << '"';
}

TEST(TrocaCaracterEspecial, ReplacesAccentsAndRemovesSignsOnRequest) {
    struct Case { std::string input; bool removeSigns; std::string result; };
    // Case is kept, so "S\xC3o" becomes "SAo". The \xEA of "Tr\xEAs" has no entry and stays.
    // Removing a sign leaves the blanks around it: "A & B" ends with two. A text of blanks alone
    // becomes empty.
    const Case cases[] = {
        {"Drogaria S\xC3o Paulo", true, "Drogaria SAo Paulo"},
        {"\xDANICA", true, "UNICA"},
        {"Tr\xEAs", true, "Tr\xEAs"},
        {"A & B (C), D.E/F-1 2 d'Ouro", true, "A  B C D.E/F-1 2 d'Ouro"},
        {"A & B (C), D.E/F-1 2 d'Ouro", false, "A & B (C), D.E/F-1 2 d'Ouro"},
        {"  A\xC7\xDA  CAR  ", false, "  ACU  CAR  "},  // blanks are not touched
        {"   ", true, ""},
        {"", false, ""},
        {"&()", true, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(trocaCaracterEspecial(c.input, c.removeSigns), c.result) << '"' << c.input << '"';
}

TEST(TrocaCaracterEspecial, MapsEveryByteByTheLetterAndSignTables) {
    struct Plain { std::string accented; char plain; };
    const Plain letters[] = {
        {"\xE1\xE0\xE3\xE2\xE4", 'a'}, {"\xC1\xC0\xC3\xC2\xC4", 'A'}, {"\xE9\xE8", 'e'}, {"\xC9\xC8", 'E'},
        {"\xED\xEC", 'i'}, {"\xCD\xCC", 'I'}, {"\xF3\xF2\xF6\xF5\xF4", 'o'}, {"\xD3\xD2\xD6\xD5\xD4", 'O'},
        {"\xFA\xF9\xFC", 'u'}, {"\xDA\xD9\xDC", 'U'}, {"\xE7", 'c'}, {"\xC7", 'C'}, {"\xF1", 'n'}, {"\xD1", 'N'},
    };
    const std::string signs =
        "<>!@#$%&*()_+={}[]?;:,|\"~^`"
        "\xA8\xB4\xE6\xC6\xF8\xA3\xD8\x83\xAA\xBA\xBF\xAE\xBD\xBC\xDF\xB5\xFE\xFD\xDD";
    // Stops here if an edit loses a sign or an escape swallows its neighbour: 27 plain signs and
    // 19 escapes.
    ASSERT_EQ(signs.size(), 46u);

    // The counter is an int because a char cannot reach 256.
    for (int code = 0; code < 256; ++code) {
        const char c = static_cast<char>(code);
        char expected = c;
        for (const auto& row : letters)
            if (row.accented.find(c) != std::string::npos) expected = row.plain;
        // No byte is in both tables, so removal and replacement cannot compete.
        const bool isSign = signs.find(c) != std::string::npos;
        // Framed by letters, so that no byte makes the text blank.
        const std::string input = std::string("x") + c + "x";
        // For '&' this expects "x&x", and "xx" once signs are removed.
        EXPECT_EQ(trocaCaracterEspecial(input, false), std::string("x") + expected + "x") << "code " << code;
        EXPECT_EQ(trocaCaracterEspecial(input, true), isSign ? "xx" : std::string("x") + expected + "x")
            << "code " << code;
    }
}
