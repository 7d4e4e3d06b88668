#include "window/rules/ie_rules.h"

#include "platform/text/casing.h"

#include <array>
#include <string_view>
#include <utility>

// Each state's rule as its treasury publishes it (the SINTEGRA descriptions of every state): the
// lengths, the fixed prefixes, the weights and the modulus of each check digit. Where a state
// added prefixes after its description was written (Goiás's 20 to 29, the Distrito Federal's 08,
// Pará's 75), the newer ones are accepted too; a state that stopped enforcing one (Alagoas's
// company-type digit) is not held to it.

namespace quivanel::window {
namespace {

struct StateRule;
// What the state's rule finds wrong with the digits of a number of one of its lengths (`rural`:
// São Paulo's leading P was typed); empty when nothing is.
using StateCheck = std::string (*)(std::string_view digits, bool rural, const StateRule& rule);

struct StateRule {
    std::string_view uf;
    std::string_view of;         // the state's name with its preposition: "de Minas Gerais"
    std::array<int, 2> lengths;  // the lengths of its numbers, digits only; 0 for none
    int shortestPadded;          // the shortest number whose leading zeros may be left out, or 0
    StateCheck check;
};

// ---- the arithmetic ------------------------------------------------------------------------

int digitAt(std::string_view digits, std::size_t i) { return digits[i] - '0'; }

// The first eight digits as a number, for the states whose rule depends on ranges of them.
int firstEight(std::string_view digits) {
    int number = 0;
    for (std::size_t i = 0; i < 8; ++i) number = number * 10 + digitAt(digits, i);
    return number;
}

template <std::size_t N>
int weighted(std::string_view digits, const std::array<int, N>& weights) {
    int sum = 0;
    for (std::size_t i = 0; i < N; ++i) sum += digitAt(digits, i) * weights[i];
    return sum;
}

// The first top - 1 digits, weighted top, top - 1, ... down to 2.
int descending(std::string_view digits, int top) {
    int sum = 0;
    for (int weight = top, i = 0; weight >= 2; --weight, ++i) sum += digitAt(digits, static_cast<std::size_t>(i)) * weight;
    return sum;
}

// The usual modulus 11: 11 minus the remainder, 0 when the remainder is 0 or 1.
int mod11(int sum) {
    const int remainder = sum % 11;
    return remainder < 2 ? 0 : 11 - remainder;
}

// 11 minus the remainder, 10 less when that has two digits (Rondônia, Pernambuco's old numbers).
int mod11Wrapped(int sum) {
    const int d = 11 - sum % 11;
    return d >= 10 ? d - 10 : d;
}

// Ten times the sum, modulo 11, 10 counting as 0 (Alagoas, Rio Grande do Norte).
int mod11OfTenfold(int sum) {
    const int d = sum * 10 % 11;
    return d == 10 ? 0 : d;
}

// The check digit right after the digits weighted top..2.
bool lastDigitMod11(std::string_view digits, int top) {
    return digitAt(digits, static_cast<std::size_t>(top - 1)) == mod11(descending(digits, top));
}

// Two check digits: the first right after the digits `first` weighs, the second right after
// those `second` weighs (which include the first check digit).
template <std::size_t A, std::size_t B>
bool twoDigitsMod11(std::string_view digits, const std::array<int, A>& first, const std::array<int, B>& second) {
    return digitAt(digits, A) == mod11(weighted(digits, first)) && digitAt(digits, B) == mod11(weighted(digits, second));
}

// ---- what the clerk is told ------------------------------------------------------------------

std::string byRule(const StateRule& rule) { return "pela regra " + std::string(rule.of) + ", "; }

std::string wrongCheckDigit(const StateRule& rule) {
    return byRule(rule) + "o d\xEDgito verificador n\xE3o confere; confira os algarismos digitados.";
}

std::string wrongCheckDigits(const StateRule& rule) {
    return byRule(rule) + "os d\xEDgitos verificadores n\xE3o conferem; confira os algarismos digitados.";
}

std::string wrongStart(const StateRule& rule, std::string_view starts) {
    return byRule(rule) + "a inscri\xE7\xE3o come\xE7" "a por " + std::string(starts) + ".";
}

std::string orList(const std::array<int, 2>& values, int count) {
    std::string text = std::to_string(values[0]);
    if (count > 1) text += " ou " + std::to_string(values[1]);
    return text;
}

std::string wrongLength(const StateRule& rule, std::size_t typed, bool rural) {
    const int kinds = rule.lengths[1] == 0 ? 1 : 2;
    std::string text = byRule(rule) + "a inscri\xE7\xE3o tem " + orList(rule.lengths, kinds) + " d\xEDgitos";
    if (rural) text += " depois do P";
    if (rule.shortestPadded != 0) {
        const int omitted = rule.lengths[0] - rule.shortestPadded;  // how many zeros may be left out
        const std::array<int, 2> shorter{rule.shortestPadded, rule.shortestPadded + 1};
        text += " (" + orList(shorter, omitted) + (omitted > 1 ? " sem os zeros" : " sem o zero") + " \xE0 esquerda)";
    }
    text += ", e a informada ";
    text += typed == 0 ? std::string("n\xE3o tem nenhum.") : "tem " + std::to_string(typed) + ".";
    return text;
}

std::string strayCharacter(const StateRule& rule, char c) {
    const char upper = text::upperAscii(c);
    if (upper >= 'A' && upper <= 'Z') {
        return byRule(rule) + "a inscri\xE7\xE3o s\xF3 tem algarismos" +
               (rule.uf == "SP" ? ", e s\xF3 a de produtor rural come\xE7" "a por P" : "") + "; tire a letra \"" +
               std::string(1, c) + "\".";
    }
    const auto byte = static_cast<unsigned char>(c);
    const std::string which = byte < 0x20 || byte == 0x7F ? std::string("um caractere invis\xEDvel")
                                                          : "o caractere \"" + std::string(1, c) + "\"";
    return "a inscri\xE7\xE3o tem " + which + "; use s\xF3 algarismos, pontos, barras e tra\xE7os.";
}

// ---- the states ------------------------------------------------------------------------------

constexpr std::array<int, 11> kAcreDfFirst{4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr std::array<int, 12> kAcreDfSecond{5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};

std::string acre(std::string_view d, bool, const StateRule& r) {
    if (!d.starts_with("01")) return wrongStart(r, "01");
    return twoDigitsMod11(d, kAcreDfFirst, kAcreDfSecond) ? "" : wrongCheckDigits(r);
}

std::string alagoas(std::string_view d, bool, const StateRule& r) {
    if (!d.starts_with("24")) return wrongStart(r, "24");
    return digitAt(d, 8) == mod11OfTenfold(descending(d, 9)) ? "" : wrongCheckDigit(r);
}

std::string amapa(std::string_view d, bool, const StateRule& r) {
    if (!d.starts_with("03")) return wrongStart(r, "03");
    // The number before the check digit decides a constant added to the sum and the digit that
    // a result of 11 stands for.
    const int number = firstEight(d);
    const auto [added, forEleven] = number <= 3017000 ? std::pair{5, 0} : number <= 3019022 ? std::pair{9, 1} : std::pair{0, 0};
    int check = 11 - (added + descending(d, 9)) % 11;
    if (check == 10) check = 0;
    if (check == 11) check = forEleven;
    return digitAt(d, 8) == check ? "" : wrongCheckDigit(r);
}

std::string amazonas(std::string_view d, bool, const StateRule& r) {
    const int sum = descending(d, 9);
    // A sum below 11 gives 11 minus the sum itself (so an all-zero number has no valid digit).
    const int check = sum < 11 ? 11 - sum : mod11(sum);
    return digitAt(d, 8) == check ? "" : wrongCheckDigit(r);
}

std::string bahia(std::string_view d, bool, const StateRule& r) {
    // The last two digits check the rest; the second is computed first and counts in the first.
    // The modulus is chosen by the first digit of an 8-digit number, the second of a 9-digit one.
    const int base = static_cast<int>(d.size()) - 2;
    const char chooser = d.size() == 8 ? d[0] : d[1];
    const bool byTen = chooser != '6' && chooser != '7' && chooser != '9';
    const auto checkOf = [byTen](int sum) { return byTen ? (10 - sum % 10) % 10 : mod11(sum); };
    const int second = checkOf(descending(d, base + 1));
    std::string withSecond(d.substr(0, static_cast<std::size_t>(base)));
    withSecond += static_cast<char>('0' + second);
    const int first = checkOf(descending(withSecond, base + 2));
    return digitAt(d, static_cast<std::size_t>(base)) == first && digitAt(d, static_cast<std::size_t>(base) + 1) == second
               ? ""
               : wrongCheckDigits(r);
}

// Ceará, Espírito Santo, Paraíba, Piauí, Santa Catarina, Sergipe: nine digits, weights 9 to 2.
std::string nineDigits(std::string_view d, bool, const StateRule& r) {
    return lastDigitMod11(d, 9) ? "" : wrongCheckDigit(r);
}

std::string distritoFederal(std::string_view d, bool, const StateRule& r) {
    if (!d.starts_with("07") && !d.starts_with("08")) return wrongStart(r, "07 ou 08");
    return twoDigitsMod11(d, kAcreDfFirst, kAcreDfSecond) ? "" : wrongCheckDigits(r);
}

std::string goias(std::string_view d, bool, const StateRule& r) {
    if (!d.starts_with("10") && !d.starts_with("11") && !d.starts_with("15") && d[0] != '2')
        return wrongStart(r, "10, 11, 15 ou 20 a 29");
    const int number = firstEight(d);
    if (number == 11094402 && (d[8] == '0' || d[8] == '1')) return "";  // the state's one number with two digits
    const int remainder = descending(d, 9) % 11;
    const int check = remainder == 0   ? 0
                      : remainder == 1 ? (number >= 10103105 && number <= 10119997 ? 1 : 0)
                                       : 11 - remainder;
    return digitAt(d, 8) == check ? "" : wrongCheckDigit(r);
}

std::string maranhao(std::string_view d, bool rural, const StateRule& r) {
    if (!d.starts_with("12")) return wrongStart(r, "12");
    return nineDigits(d, rural, r);
}

std::string matoGrosso(std::string_view d, bool, const StateRule& r) {
    constexpr std::array<int, 10> weights{3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    return digitAt(d, 10) == mod11(weighted(d, weights)) ? "" : wrongCheckDigit(r);
}

std::string matoGrossoDoSul(std::string_view d, bool rural, const StateRule& r) {
    if (!d.starts_with("28")) return wrongStart(r, "28");
    return nineDigits(d, rural, r);
}

std::string minasGerais(std::string_view d, bool, const StateRule& r) {
    // First digit: a 0 inserted after the three digits of the municipality, the twelve digits
    // weighted 1, 2, 1, 2..., the digits of the products summed, up to the next multiple of ten.
    std::string padded(d.substr(0, 3));
    padded += '0';
    padded += d.substr(3, 8);
    int sum = 0;
    for (std::size_t i = 0; i < padded.size(); ++i) {
        const int product = digitAt(padded, i) * (i % 2 == 0 ? 1 : 2);
        sum += product / 10 + product % 10;
    }
    const int first = (10 - sum % 10) % 10;
    // Second digit: the number with its first check digit, weights 3, 2, 11, 10 ... 2.
    constexpr std::array<int, 12> secondWeights{3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    return digitAt(d, 11) == first && digitAt(d, 12) == mod11(weighted(d, secondWeights)) ? "" : wrongCheckDigits(r);
}

std::string para(std::string_view d, bool rural, const StateRule& r) {
    if (!d.starts_with("15") && !d.starts_with("75")) return wrongStart(r, "15 ou 75");
    return nineDigits(d, rural, r);
}

std::string parana(std::string_view d, bool, const StateRule& r) {
    constexpr std::array<int, 8> first{3, 2, 7, 6, 5, 4, 3, 2};
    constexpr std::array<int, 9> second{4, 3, 2, 7, 6, 5, 4, 3, 2};
    return twoDigitsMod11(d, first, second) ? "" : wrongCheckDigits(r);
}

std::string pernambuco(std::string_view d, bool, const StateRule& r) {
    if (d.size() == 9) {  // e-Fisco: two check digits, weights 8 to 2 and 9 to 2
        return digitAt(d, 7) == mod11(descending(d, 8)) && lastDigitMod11(d, 9) ? "" : wrongCheckDigits(r);
    }
    // The old CACEPE number: 14 digits, one check digit.
    constexpr std::array<int, 13> weights{5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2};
    return digitAt(d, 13) == mod11Wrapped(weighted(d, weights)) ? "" : wrongCheckDigit(r);
}

std::string rioDeJaneiro(std::string_view d, bool, const StateRule& r) {
    constexpr std::array<int, 7> weights{2, 7, 6, 5, 4, 3, 2};
    return digitAt(d, 7) == mod11(weighted(d, weights)) ? "" : wrongCheckDigit(r);
}

std::string rioGrandeDoNorte(std::string_view d, bool, const StateRule& r) {
    if (!d.starts_with("20")) return wrongStart(r, "20");
    const int top = static_cast<int>(d.size());  // 9 digits weighted 9..2, or 10 weighted 10..2
    return digitAt(d, d.size() - 1) == mod11OfTenfold(descending(d, top)) ? "" : wrongCheckDigit(r);
}

std::string rioGrandeDoSul(std::string_view d, bool, const StateRule& r) {
    constexpr std::array<int, 9> weights{2, 9, 8, 7, 6, 5, 4, 3, 2};
    return digitAt(d, 9) == mod11(weighted(d, weights)) ? "" : wrongCheckDigit(r);
}

std::string rondonia(std::string_view d, bool, const StateRule& r) {
    if (d.size() == 9) {  // before August 2000: the municipality, then five digits checked by the last
        constexpr std::array<int, 5> weights{6, 5, 4, 3, 2};
        return digitAt(d, 8) == mod11Wrapped(weighted(d.substr(3), weights)) ? "" : wrongCheckDigit(r);
    }
    constexpr std::array<int, 13> weights{6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    return digitAt(d, 13) == mod11Wrapped(weighted(d, weights)) ? "" : wrongCheckDigit(r);
}

std::string roraima(std::string_view d, bool, const StateRule& r) {
    if (!d.starts_with("24")) return wrongStart(r, "24");
    constexpr std::array<int, 8> weights{1, 2, 3, 4, 5, 6, 7, 8};
    return digitAt(d, 8) == weighted(d, weights) % 9 ? "" : wrongCheckDigit(r);
}

std::string saoPaulo(std::string_view d, bool rural, const StateRule& r) {
    // The ninth digit checks the eight before it; the check digit is the units of the remainder.
    constexpr std::array<int, 8> first{1, 3, 4, 5, 6, 7, 8, 10};
    const bool firstFits = digitAt(d, 8) == weighted(d, first) % 11 % 10;
    if (rural) return firstFits ? "" : wrongCheckDigit(r);  // the last three digits are an order number
    constexpr std::array<int, 11> second{3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    return firstFits && digitAt(d, 11) == weighted(d, second) % 11 % 10 ? "" : wrongCheckDigits(r);
}

std::string tocantins(std::string_view d, bool rural, const StateRule& r) {
    if (d.size() == 9) return nineDigits(d, rural, r);
    // The old 11-digit number: its third and fourth digits tell the kind of company and stay out
    // of the check.
    const std::string_view kind = d.substr(2, 2);
    if (kind != "01" && kind != "02" && kind != "03" && kind != "99")
        return byRule(r) + "na inscri\xE7\xE3o de 11 d\xEDgitos o terceiro e o quarto algarismos s\xE3o 01, 02, 03 ou 99.";
    std::string checked(d.substr(0, 2));
    checked += d.substr(4);
    return lastDigitMod11(checked, 9) ? "" : wrongCheckDigit(r);
}

constexpr StateRule kStates[] = {
    {"AC", "do Acre", {13, 0}, 0, acre},
    {"AL", "de Alagoas", {9, 0}, 0, alagoas},
    {"AP", "do Amap\xE1", {9, 0}, 0, amapa},
    {"AM", "do Amazonas", {9, 0}, 0, amazonas},
    {"BA", "da Bahia", {8, 9}, 0, bahia},
    {"CE", "do Cear\xE1", {9, 0}, 8, nineDigits},
    {"DF", "do Distrito Federal", {13, 0}, 0, distritoFederal},
    {"ES", "do Esp\xEDrito Santo", {9, 0}, 0, nineDigits},
    {"GO", "de Goi\xE1s", {9, 0}, 0, goias},
    {"MA", "do Maranh\xE3o", {9, 0}, 0, maranhao},
    {"MT", "de Mato Grosso", {11, 0}, 9, matoGrosso},
    {"MS", "de Mato Grosso do Sul", {9, 0}, 0, matoGrossoDoSul},
    {"MG", "de Minas Gerais", {13, 0}, 0, minasGerais},
    {"PA", "do Par\xE1", {9, 0}, 0, para},
    {"PB", "da Para\xED" "ba", {9, 0}, 0, nineDigits},
    {"PR", "do Paran\xE1", {10, 0}, 0, parana},
    {"PE", "de Pernambuco", {9, 14}, 0, pernambuco},
    {"PI", "do Piau\xED", {9, 0}, 0, nineDigits},
    {"RJ", "do Rio de Janeiro", {8, 0}, 0, rioDeJaneiro},
    {"RN", "do Rio Grande do Norte", {9, 10}, 0, rioGrandeDoNorte},
    {"RS", "do Rio Grande do Sul", {10, 0}, 0, rioGrandeDoSul},
    {"RO", "de Rond\xF4nia", {9, 14}, 0, rondonia},
    {"RR", "de Roraima", {9, 0}, 0, roraima},
    {"SC", "de Santa Catarina", {9, 0}, 0, nineDigits},
    {"SP", "de S\xE3o Paulo", {12, 0}, 0, saoPaulo},
    {"SE", "de Sergipe", {9, 0}, 0, nineDigits},
    {"TO", "do Tocantins", {9, 11}, 0, tocantins},
};

const StateRule* ruleOf(std::string_view uf) {
    for (const StateRule& rule : kStates)
        if (rule.uf == uf) return &rule;
    return nullptr;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isMask(char c) { return c == '.' || c == '/' || c == '-' || isBlank(c); }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}


// "ISENTO" in any letter case (a-z only).
bool isExempt(std::string_view typed) {
    constexpr std::string_view kExempt = "ISENTO";
    if (typed.size() != kExempt.size()) return false;
    for (std::size_t i = 0; i < typed.size(); ++i)
        if (text::upperAscii(typed[i]) != kExempt[i]) return false;
    return true;
}

}  // namespace

std::string ruleState(std::string_view estado) { return text::upperAscii(trimmed(estado)); }

IeCheck verificaInscricaoEstadual(std::string_view ie, std::string_view estado) {
    IeCheck check{IeVerdict::Acceptable, ruleState(estado), {}};
    const auto refused = [&check](std::string reason) {
        check.verdict = IeVerdict::Refused;
        check.reason = std::move(reason);
        return check;
    };
    const std::string_view typed = trimmed(ie);
    if (typed.empty() || isExempt(typed)) return check;
    const std::string& uf = check.state;
    if (uf.empty()) {
        check.verdict = IeVerdict::StateMissing;
        return check;
    }
    const StateRule* rule = ruleOf(uf);
    if (rule == nullptr)
        return refused("\"" + uf + "\" n\xE3o \xE9 a sigla de um estado brasileiro nem do Distrito Federal; corrija o Estado.");

    // The mask goes first, so a number typed with or without it is the same number.
    std::string digits;
    bool rural = false;
    for (char c : typed) {
        if (c >= '0' && c <= '9') digits += c;
        else if (isMask(c)) continue;
        else if (rule->uf == "SP" && text::upperAscii(c) == 'P' && digits.empty() && !rural) rural = true;
        else return refused(strayCharacter(*rule, c));
    }

    const int length = static_cast<int>(digits.size());
    if (length != rule->lengths[0] && (rule->lengths[1] == 0 || length != rule->lengths[1])) {
        const bool zerosLeftOut = rule->shortestPadded != 0 && length >= rule->shortestPadded && length < rule->lengths[0];
        if (!zerosLeftOut) return refused(wrongLength(*rule, digits.size(), rural));
        digits.insert(0, static_cast<std::size_t>(rule->lengths[0] - length), '0');
    }
    std::string reason = rule->check(digits, rural, *rule);
    if (reason.empty()) return check;
    return refused(std::move(reason));
}

}  // namespace quivanel::window
