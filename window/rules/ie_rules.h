#pragma once
// The state registration (Inscrição Estadual) of a supplier, checked by the rule of the state that
// issued it: each of the 26 states and the Distrito Federal publishes its own lengths, fixed
// prefixes, weights and moduli. Windows-1252 bytes in and out; every input gives a verdict.
#include <string>
#include <string_view>

namespace quivanel::window {

enum class IeVerdict {
    Acceptable,    // empty, "ISENTO", or right by its state's rule
    StateMissing,  // a number to check, but no state to check it by
    Refused,       // wrong for its state, or the state is none of the 27
};

struct IeCheck {
    IeVerdict verdict = IeVerdict::Acceptable;
    std::string state;  // ruleState of the state given
    // Refused: what is wrong, in words a clerk can act on, naming the state whose rule refused it
    // and, for a wrong length, the lengths that state uses. Empty otherwise.
    std::string reason;
};

// The state as the rule reads it: blanks around it dropped, a-z upper-cased.
std::string ruleState(std::string_view estado);

// `ie`: the I.E as shown (dots, slashes, dashes and blanks are ignored; São Paulo's rural
// producers start with P); `estado`: the record's two-letter state, blanks around it ignored.
IeCheck verificaInscricaoEstadual(std::string_view ie, std::string_view estado);

}  // namespace quivanel::window
