#pragma once
#include <cstdio>
#include <filesystem>

namespace quivanel::os {

// std::fopen for a path of any characters: on Windows a path is a wide string, which only the
// wide form of fopen takes whole. Null with errno set, as std::fopen.
std::FILE* openFile(const std::filesystem::path& file, const char* mode);

}  // namespace quivanel::os
