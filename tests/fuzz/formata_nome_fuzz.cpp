// Names typed, pasted or stored by other programs, through the name normalisation.
#include <cstdint>
#include <string_view>

#include "tests/fuzz/fuzz_check.h"
#include "window/rules/name_rules.h"

using namespace quivanel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string name = window::formataNome(input);
    auto blankOrControl = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    fuzz::require(name.empty() || (!blankOrControl(name.front()) && !blankOrControl(name.back())),
                  "a normalised name has no blank at either end");
    // The company form " SA" becoming " S/A" is the only growth.
    fuzz::require(name.size() <= input.size() + 1, "normalising never lengthens a name but by the company form");
    return 0;
}
