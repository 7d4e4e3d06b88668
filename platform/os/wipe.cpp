/*
 * Overwrites a string's whole capacity, not just its length, since longer earlier contents may
 * remain past the end.
 */
#include "platform/os/wipe.h"

namespace quivanel::os {

void wipeBytes(void* data, std::size_t size) noexcept {
    volatile unsigned char* bytes = static_cast<unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = 0;
}

void wipe(std::string& text) noexcept {
    wipeBytes(text.data(), text.capacity());
    text.clear();
}

}  // namespace quivanel::os
