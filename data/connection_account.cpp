#include "data/connection_account.h"

#include "data/location_rules.h"
#include "platform/os/file_privacy.h"

#include <fstream>

namespace quivanel::data {

std::optional<ConnectionAccount> readConnectionAccount(const std::filesystem::path& file, std::string_view group) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    const std::string name = file.string(), groupName(group);
    if (!os::fileKeptPrivate(file, group))
        throw AccountFileError("O arquivo " + name +
                               " guarda a senha do banco de dados e pode ser lido por outros usu\xE1rios. "
                               "Deixe-o leg\xEDvel s\xF3 pelo dono (por exemplo: chmod 600 " + name +
                               ") ou pelo dono e o grupo " + groupName + " (chown root:" + groupName + " " + name +
                               "; chmod 640 " + name + ") e abra o programa de novo.");
    const auto unreadable = [&] {
        return AccountFileError("N\xE3o foi poss\xEDvel ler o arquivo " + name +
                                ". Pe\xE7" "a ao administrador do computador que inclua a sua conta no grupo " +
                                groupName + "; depois entre de novo no sistema e abra o programa de novo.");
    };
    std::ifstream in(file, std::ios::binary);
    if (!in) throw unreadable();
    ConnectionAccount account;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "USUARIO") account.userName = value;
        else if (key == "SENHA") account.password = value;
        else if (key == "BANCO") account.databasePath = value;
    }
    if (in.bad()) throw unreadable();  // half an account is no account
    return account;
}

std::string missingAccountFileMessage(const std::filesystem::path& file) {
    return "Arquivo " + file.string() +
           " n\xE3o encontrado. Ele guarda a conta do banco de dados: crie-o com as linhas USUARIO=<usu\xE1rio>, "
           "SENHA=<senha> e, se o banco n\xE3o estiver em " + kDefaultDatabasePath +
           ", BANCO=<caminho do banco no servidor>; deixe-o leg\xEDvel s\xF3 pelo dono (chmod 600), ou pelo dono e o "
           "grupo " + std::string(kAccountGroup) + " (chmod 640), e abra o programa de novo.";
}

}  // namespace quivanel::data
