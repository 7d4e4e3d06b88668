// Whatever reaches the I.E and Estado edits: the check always gives a verdict, a refusal always
// says why, and the mask never changes the verdict (but "ISENTO" is a word, not a number: only
// blanks around it leave it exempt).
#include <cstdint>
#include <string>

#include "tests/fuzz/fuzz_check.h"
#include "window/rules/ie_rules.h"

using namespace quivanel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first two bytes are the state, the rest the I.E.
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string estado = input.substr(0, 2);
    const std::string ie = size > 2 ? input.substr(2) : std::string();

    const window::IeCheck check = window::verificaInscricaoEstadual(ie, estado);
    fuzz::require((check.verdict == window::IeVerdict::Refused) == !check.reason.empty(),
                  "a refusal, and only a refusal, says why");

    std::string bare;
    for (char c : ie)
        if (c != '.' && c != '/' && c != '-' && c != ' ' && c != '\t') bare += c;
    const window::IeCheck plain = window::verificaInscricaoEstadual(bare, estado);
    // A text made only of the mask is empty once bare, and an empty I.E needs no state.
    std::string upper = bare;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!bare.empty() && upper != "ISENTO") {
        fuzz::require(plain.verdict == check.verdict, "the mask never changes the verdict");
        fuzz::require(plain.reason == check.reason, "the mask never changes the reason");
    }
    return 0;
}
