#pragma once
#include <filesystem>

namespace quivanel::os {

// True when only the file's owner may read it (always true where the system has no such notion).
bool readableByOwnerOnly(const std::filesystem::path& file);

}  // namespace quivanel::os
