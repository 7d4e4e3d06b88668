#include "window/rules/name_rules.h"

#include "platform/text/casing.h"

#include <algorithm>
#include <array>
#include <vector>

namespace quivanel::window {
namespace {

struct LetterSwap {
    char accented;
    char plain;
};

// The register's accent table, in the order it has always been applied. Accented letters missing
// here, such as the e with circumflex (EA), are kept as they are.
constexpr std::array<LetterSwap, 38> kLetters{{
    {'\xE1', 'a'}, {'\xE0', 'a'}, {'\xE3', 'a'}, {'\xE2', 'a'}, {'\xE4', 'a'},
    {'\xC1', 'A'}, {'\xC0', 'A'}, {'\xC3', 'A'}, {'\xC2', 'A'}, {'\xC4', 'A'},
    {'\xE9', 'e'}, {'\xE8', 'e'}, {'\xC9', 'E'}, {'\xC8', 'E'},
    {'\xED', 'i'}, {'\xEC', 'i'}, {'\xCD', 'I'}, {'\xCC', 'I'},
    {'\xF3', 'o'}, {'\xF2', 'o'}, {'\xF6', 'o'}, {'\xF5', 'o'}, {'\xF4', 'o'},
    {'\xD3', 'O'}, {'\xD2', 'O'}, {'\xD6', 'O'}, {'\xD5', 'O'}, {'\xD4', 'O'},
    {'\xFA', 'u'}, {'\xF9', 'u'}, {'\xFC', 'u'}, {'\xDA', 'U'}, {'\xD9', 'U'}, {'\xDC', 'U'},
    {'\xE7', 'c'}, {'\xC7', 'C'}, {'\xF1', 'n'}, {'\xD1', 'N'},
}};

// The signs removed, in their historical order; '*' and the diaeresis (A8) appear twice. The
// full stop, slash, hyphen, apostrophe, digits and the space are deliberately absent.
constexpr std::array<char, 48> kSigns{
    '<',    '>',    '!',    '@',    '#',    '$',    '%',    '\xA8', '&',    '*',    '(',    ')',
    '_',    '+',    '=',    '{',    '}',    '[',    ']',    '?',    ';',    ':',    ',',    '|',
    '*',    '"',    '~',    '^',    '\xB4', '`',    '\xA8', '\xE6', '\xC6', '\xF8', '\xA3', '\xD8',
    '\x83', '\xAA', '\xBA', '\xBF', '\xAE', '\xBD', '\xBC', '\xDF', '\xB5', '\xFE', '\xFD', '\xDD',
};

constexpr std::array<std::string_view, 6> kSmallParticles{"de", "da", "do", "das", "e", "dos"};
constexpr std::array<std::string_view, 5> kDroppableParticles{"DE", "DA", "DAS", "DO", "DOS"};

template <std::size_t N>
bool isOneOf(std::string_view word, const std::array<std::string_view, N>& list) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

// Trimming removes the space and every control character; bytes above 127 are letters and stay.
bool isTrimmed(char c) { return static_cast<unsigned char>(c) <= 0x20; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isTrimmed(s.front())) s.remove_prefix(1);
    while (!s.empty() && isTrimmed(s.back())) s.remove_suffix(1);
    return s;
}

// After trimming, the spaces between words are runs of one or more; each run separates two words.
std::vector<std::string> splitWords(std::string_view s) {
    std::vector<std::string> words;
    while (!s.empty()) {
        const std::size_t end = std::min(s.find(' '), s.size());
        words.emplace_back(s.substr(0, end));
        s.remove_prefix(end);
        while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    }
    return words;
}

std::string capitalise(std::string_view word) {
    std::string lower = text::lowerAscii(word);
    if (isOneOf(lower, kSmallParticles)) return lower;
    if (!lower.empty()) lower.front() = text::upperAscii(lower.front());
    return lower;
}

// Drops the droppable particles from the third to the next-to-last word.
void dropInnerParticles(std::vector<std::string>& words) {
    if (words.size() <= 2) return;
    const auto innerBegin = words.begin() + 2;
    const auto innerEnd = words.end() - 1;
    const auto kept = std::remove_if(innerBegin, innerEnd, [](const std::string& word) {
        return isOneOf(text::upperAscii(word), kDroppableParticles);
    });
    words.erase(kept, innerEnd);
}

bool endsWithAny(std::string_view upperName, std::initializer_list<std::string_view> endings) {
    return std::any_of(endings.begin(), endings.end(), [upperName](std::string_view ending) {
        return upperName.size() >= ending.size() && upperName.substr(upperName.size() - ending.size()) == ending;
    });
}

// The three rules run one after the other, each on the result of the one before.
void writeCompanyForm(std::string& name) {
    // "S A" is the company form only as words of their own; in "LOJAS A" the S ends a word.
    const std::string upper = text::upperAscii(name);
    const bool ownWords = endsWithAny(upper, {"S A"}) && (upper.size() == 3 || upper[upper.size() - 4] == ' ');
    if (endsWithAny(upper, {"S.A", "S/A"}) || ownWords) name.replace(name.size() - 3, 3, "S/A");
    if (endsWithAny(text::upperAscii(name), {"S.A.", "S /A", "S/ A"})) name.replace(name.size() - 4, 4, "S/A");
    // Only the two letters are replaced, so the blank before them stays.
    if (endsWithAny(text::upperAscii(name), {" SA"})) name.replace(name.size() - 2, 2, "S/A");
}

}  // namespace

std::string formataNome(std::string_view input) {
    const std::string_view trimmed = trim(input);
    if (trimmed.empty()) return {};

    std::vector<std::string> words = splitWords(trimmed);
    for (std::string& word : words) word = capitalise(word);
    dropInnerParticles(words);

    // A word made only of control characters trims to nothing but keeps its place between blanks.
    std::string name;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) name += ' ';
        name += trim(words[i]);
    }
    name = std::string(trim(name));

    writeCompanyForm(name);
    return name;
}

std::string trocaCaracterEspecial(std::string_view input, bool removeSigns) {
    if (text::isBlank(input)) return {};
    std::string out(input);
    for (const LetterSwap& swap : kLetters) std::replace(out.begin(), out.end(), swap.accented, swap.plain);
    if (removeSigns) {
        for (char sign : kSigns) out.erase(std::remove(out.begin(), out.end(), sign), out.end());
    }
    return out;
}

}  // namespace quivanel::window
