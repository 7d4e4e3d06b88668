#pragma once
// The database account of the installation, kept in CONEXAO.INI in the suite's folder:
//   USUARIO=<user name>
//   SENHA=<password>
//   BANCO=<database path on the server>   (optional)
// The program holds no fixed account. The file holds a secret, so on Unix it is refused when its
// group or others may read it.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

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

// nullopt when the file does not exist; AccountFileError when it cannot be read or is readable
// by others.
std::optional<ConnectionAccount> readConnectionAccount(const std::filesystem::path& file);

// What the user is told when the file does not exist: where it goes and how to write it.
std::string missingAccountFileMessage(const std::filesystem::path& file);

}  // namespace quivanel::data
