#pragma once
// Where the database client library and the database lie. The location file's first line names
// the folder of the client library; the database is a path on the configured server.
#include "platform/os/platform_names.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quivanel::data {

// The database file on the server, as the suite installs it.
inline constexpr const char* kDefaultDatabasePath = "C:\\quivanel\\dados\\quivanel.bd";

// The longest folder text kept, its closing separator included.
inline constexpr std::size_t kFolderCapacity = 100;

// The first line of a text file: nullopt when the file does not exist; at most kFolderCapacity
// characters, the rest of the line skipped; ends at CR LF or a lone LF; nothing trimmed. Throws
// std::runtime_error naming the file when it exists but cannot be opened or read.
std::optional<std::string> readFirstLine(const std::filesystem::path& file);

// The client library named by the location file's first line: the library the system finds by
// its usual search for an empty line, otherwise the folder, closed by the separator within
// kFolderCapacity characters, followed by the library's file.
std::string vendorLibFromFirstLine(std::string_view firstLine, const os::PlatformNames& names = os::kThisPlatform);

// A location file the program does not load a library through: its folder is relative (found
// from wherever the program was started) or another account could change the folder or the
// library. The program ends with its message.
class LocationFileRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whether the location file's folder is a whole path: "/" first on Unix; on Windows a drive
// letter, ":" and a separator, or "\\" for a share.
bool isAbsoluteFolder(std::string_view folder, const os::PlatformNames& names = os::kThisPlatform);

// The client library a location file's non-empty first line names (as vendorLibFromFirstLine),
// once nothing but root and this account could have put it there, since the program runs it as
// the clerk's account: LocationFileRefused naming `locationFile` for a relative folder, or for a
// folder or library that others may write or that belongs to another account.
std::string trustedLibrary(const std::filesystem::path& locationFile, std::string_view firstLine);

// host:path; an empty server leaves the colon first.
std::string databaseLocation(std::string_view server, std::string_view pathOnServer = kDefaultDatabasePath);

}  // namespace quivanel::data
