#pragma once
// The database account of the installation, kept in CONEXAO.INI in the suite's folder:
//   USUARIO=<user name>
//   SENHA=<password>
//   BANCO=<database path on the server>   (optional)
// The program holds no fixed account. The file holds a secret, so on Unix it is refused when
// others may read it, or its group when that group is not kAccountGroup, the group of the
// accounts that use the program (the installed file: root:quivanel, mode 640); and when anyone
// but its owner may change it.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quivanel::data {

struct ConnectionAccount {
    std::string userName;
    std::string password;
    std::optional<std::string> databasePath;
};

class AccountFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kAccountFileName = "CONEXAO.INI";
inline constexpr const char* kAccountGroup = "quivanel";

// The account in the file's text, read as it was obviously meant: a UTF-8 mark at its start,
// blanks at the start of a line and around "=", and the blanks after USUARIO's and BANCO's value
// are ignored, and the keys are read in any letter case (SENHA's value is taken as written up to
// the end of its line). Blank lines, lines beginning with ";" or "#" and "[section]" lines are
// skipped, and so are other keys. AccountFileError, naming `fileName`, when a line holds control
// characters or no "=", when the USUARIO= or the SENHA= line is missing, or when the user name is
// longer than the server accepts.
ConnectionAccount parseConnectionAccount(std::string_view content, const std::string& fileName);

// nullopt when the file does not exist; AccountFileError when it cannot be read, is refused for
// its permissions, or its text is. `group` is the dedicated group (another in tests).
std::optional<ConnectionAccount> readConnectionAccount(const std::filesystem::path& file,
                                                       std::string_view group = kAccountGroup);

// What the user is told when the file does not exist: where it goes and how to write it.
std::string missingAccountFileMessage(const std::filesystem::path& file);

}  // namespace quivanel::data
