// Whatever reaches the CNPJ edit: the check never lets anything but 14 CNPJ characters into the
// text of the uniqueness statement.
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "tests/fuzz/fuzz_check.h"
#include "window/rules/cnpj_rules.h"

using namespace quivanel;

namespace {

// Feeds each input as raw bytes to the CNPJ functions in turn and aborts through fuzz::require at
// the first broken property. The predicate here is the yardstick for them all: exactly 14 bytes,
// each 0-9 or A-Z, so a lower-case letter or a mask character such as "." fails it.
bool fourteenCnpjCharacters(const std::string& s) {
    return s.size() == 14 &&
           std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string characters = window::cnpjCharacters(input);
    fuzz::require(characters.size() <= input.size(), "the counted characters come from the text");

    if (window::validaDigitosCNPJ(input))
        fuzz::require(fourteenCnpjCharacters(input), "valid check digits need 14 CNPJ characters");

    // Starts non-empty so that the Acceptable and Refused cases show preCheckCnpj clears its
    // output; an empty start would pass even if it were never touched.
    std::string fourteen = "stale";
    switch (window::preCheckCnpj(input, fourteen)) {
        case window::CnpjVerdict::NeedsUniquenessCheck:
            fuzz::require(fourteenCnpjCharacters(fourteen), "only 14 CNPJ characters reach the statement");
            fuzz::require(window::validaDigitosCNPJ(fourteen), "only a CNPJ with valid digits is looked up");
            fuzz::require(window::cnpjUniquenessSql(fourteen).find(fourteen) != std::string::npos,
                          "the statement names the CNPJ");
            break;
        case window::CnpjVerdict::Acceptable:
        case window::CnpjVerdict::Refused:
            fuzz::require(fourteen.empty(), "no CNPJ is handed on");
            break;
    }

    // Goes around preCheckCnpj: the raw input must either be 14 such characters or make the call
    // throw std::invalid_argument. Another exception type would escape and end the run.
    try {
        window::cnpjUniquenessSql(input);
        fuzz::require(fourteenCnpjCharacters(input), "the statement takes only 14 CNPJ characters");
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
