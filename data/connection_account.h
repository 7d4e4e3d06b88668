#pragma once
// The database account of the installation, kept in CONEXAO.INI in the suite's folder:
//   USUARIO=<user name>
//   SENHA=<password>
//   BANCO=<database path on the server>   (optional)
// The program holds no fixed account. The file holds a secret, so on Unix it is refused when
// others may read it, or its group when that group is not kAccountGroup, the group of the
// accounts that use the program (the installed file: root:quivanel, mode 640).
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

// nullopt when the file does not exist; AccountFileError when it cannot be read or is readable
// by others. `group` is the dedicated group (another in tests).
std::optional<ConnectionAccount> readConnectionAccount(const std::filesystem::path& file,
                                                       std::string_view group = kAccountGroup);

// What the user is told when the file does not exist: where it goes and how to write it.
std::string missingAccountFileMessage(const std::filesystem::path& file);

}  // namespace quivanel::data
