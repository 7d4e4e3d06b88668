/*
 * Works out the code for a new supplier from the stored ones: every code is turned into a number,
 * raised by one, padded to four digits, and kept if it beats the candidate so far.
 */
#include "data/new_code_rule.h"

#include "platform/text/integer_text.h"

#include <cstdint>
#include <cstdlib>

namespace quivanel::data {
namespace {

constexpr std::int64_t kLargestCode = 9999;
constexpr std::size_t kCodeDigits = 4;

// Pattern "0000": at least four digits, zero-filled, the sign in front.
std::string zeroFilled(std::int64_t value) {
    std::string digits = std::to_string(std::llabs(value));
    if (digits.size() < kCodeDigits) digits.insert(0, kCodeDigits - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

}  // namespace

RegisterFullError::RegisterFullError()
    : std::runtime_error(
          "O cadastro de fornecedores est\xE1 completo: todos os c\xF3"
          "digos de 0001 a 9999 j\xE1 foram usados. N\xE3o \xE9 poss\xEDvel incluir outro fornecedor.") {}

std::string nextSupplierCode(const std::vector<std::string>& storedCodesInDescendingOrder) {
    std::string candidate = "0001";
    for (const std::string& code : storedCodesInDescendingOrder) {
        const std::int64_t stored = text::toInteger(code);
        // 10000 would not fit the four-character column.
        if (stored >= kLargestCode) throw RegisterFullError();
        const std::string next = zeroFilled(stored + 1);
        // Text order agrees with number order here because the padding gives equal widths: "0042"
        // beats "0009". A negative code such as -5 gives "-0004", which sorts before "0001" and
        // changes nothing.
        if (candidate < next) candidate = next;
    }
    return candidate;
}

}  // namespace quivanel::data
