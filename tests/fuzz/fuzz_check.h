#pragma once
// A property every input must keep: when it does not, the fuzzer stops on this input and saves it.
#include <cstdio>
#include <cstdlib>

namespace quivanel::fuzz {

inline void require(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

}  // namespace quivanel::fuzz
