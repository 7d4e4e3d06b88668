#pragma once
#include <cstdio>
#include <filesystem>
#include <memory>

namespace quivanel::os {

// std::fopen for a path of any characters: on Windows a path is a wide string, which only the
// wide form of fopen takes whole. Null with errno set, as std::fopen.
std::FILE* openFile(const std::filesystem::path& file, const char* mode);

// An open file that is closed when its owner goes: `const os::OpenedFile stream(os::openFile(...))`.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using OpenedFile = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace quivanel::os
