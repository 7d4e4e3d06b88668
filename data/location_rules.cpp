#include "data/location_rules.h"

#include "platform/os/file_open.h"
#include "platform/text/casing.h"

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <system_error>

namespace quivanel::data {
namespace {

[[noreturn]] void fail(const char* what, const std::filesystem::path& file, int error) {
    throw std::runtime_error(std::string(what) + " o arquivo \"" + file.string() +
                             "\": " + std::generic_category().message(error));
}

}  // namespace

std::optional<std::string> readFirstLine(const std::filesystem::path& file) {
    errno = 0;
    const os::OpenedFile stream(os::openFile(file, "rb"));
    if (!stream) {
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        fail("Erro ao abrir", file, errno);
    }
    // Only the first characters are held, but length and last character are those of the whole
    // line, so that the CR of its CR LF is never taken for a character of the folder.
    std::string kept;
    std::size_t length = 0;
    char last = '\0';
    bool endedByLineFeed = false;
    for (int c; (c = std::getc(stream.get())) != EOF;) {
        if (c == '\n') {
            endedByLineFeed = true;
            break;
        }
        if (kept.size() < kFolderCapacity) kept += static_cast<char>(c);
        ++length;
        last = static_cast<char>(c);
    }
    if (std::ferror(stream.get())) fail("Erro ao ler", file, errno);
    if (endedByLineFeed && last == '\r' && length <= kFolderCapacity) kept.pop_back();
    return kept;
}

std::string vendorLibFromFirstLine(std::string_view firstLine, const os::PlatformNames& names) {
    if (firstLine.empty()) return std::string(names.clientLibrary);
    std::string folder = text::keepFirst(firstLine, kFolderCapacity);
    if (folder.back() != names.separator) folder += names.separator;
    return text::keepFirst(folder, kFolderCapacity) + std::string(names.clientInFolder);
}

std::string databaseLocation(std::string_view server, std::string_view pathOnServer) {
    std::string location(server);
    location += ':';
    location += pathOnServer;
    return location;
}

}  // namespace quivanel::data
