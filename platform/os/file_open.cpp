/*
 * Opens a C stream from a filesystem path, widening the mode string on Windows because _wfopen
 * takes both arguments wide.
 */
#include "platform/os/file_open.h"

#include <string>

namespace quivanel::os {

std::FILE* openFile(const std::filesystem::path& file, const char* mode) {
#ifdef _WIN32
    const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));  // modes are ASCII
    return ::_wfopen(file.c_str(), wideMode.c_str());
#else
    return std::fopen(file.c_str(), mode);
#endif
}

}  // namespace quivanel::os
