/*
 * Turns the text of the account file into a ConnectionAccount, or into an AccountFileError whose
 * Portuguese message tells the user how to put the file right. readConnectionAccount looks for the
 * file, checks its permissions, reads it whole and hands the bytes to parseConnectionAccount,
 * which does no input of its own and walks them line by line. The permission check comes before
 * the opening, so a refused file is never read. An absent file gives nullopt, not an error, and
 * missingAccountFileMessage holds the text for that case.
 */
#include "data/connection_account.h"

#include "data/location_rules.h"
#include "platform/firebird/connection.h"
#include "platform/os/file_privacy.h"
#include "platform/text/casing.h"

#include <fstream>

namespace quivanel::data {
namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The result is a view into `s`, not a copy. A text of blanks alone needs its own case, because
// substr throws when given npos as its start.
std::string_view trimStart(std::string_view s) {
    const auto first = s.find_first_not_of(kBlanks);
    return first == std::string_view::npos ? std::string_view() : s.substr(first);
}

std::string_view trimEnd(std::string_view s) {
    const auto last = s.find_last_not_of(kBlanks);
    return last == std::string_view::npos ? std::string_view() : s.substr(0, last + 1);
}

bool holdsControlCharacters(std::string_view line) {
    // The char must be unsigned: where plain char is signed, accented letters (0x80 and up) would
    // be negative and count as control characters.
    for (unsigned char c : line)
        if ((c < 0x20 && c != '\t') || c == 0x7F) return true;
    return false;
}

// The end of every message about the file: what a good one holds. Never the password.
std::string howToWriteIt() {
    // Starts with a space because it is appended right after a full stop.
    return " O arquivo deve ser texto simples com as linhas USUARIO=<usu\xE1rio> e SENHA=<senha> (e, se o banco "
           "n\xE3o estiver em " + std::string(kDefaultDatabasePath) +
           ", BANCO=<caminho do banco no servidor>); corrija-o e abra o programa de novo.";
}

// `what` continues the sentence and carries no full stop. The error is returned, so the throw
// stays visible in the caller.
AccountFileError lineError(const std::string& fileName, std::size_t number, const char* what) {
    return AccountFileError("A linha " + std::to_string(number) + " do arquivo " + fileName + " " + what + "." +
                            howToWriteIt());
}

}  // namespace

ConnectionAccount parseConnectionAccount(std::string_view content, const std::string& fileName) {
    // Left in place, the mark would become part of the first key, which would then match no known
    // key.
    if (content.starts_with(kUtf8Mark)) content.remove_prefix(kUtf8Mark.size());
    ConnectionAccount account;
    // These record that the line was present, even with an empty value.
    bool userGiven = false, passwordGiven = false;
    std::size_t number = 0;
    while (!content.empty()) {
        const auto end = content.find('\n');
        std::string_view line = content.substr(0, end);
        // A line end at the very end of the file starts no further line: "A=1\n" counts as one
        // line.
        content = end == std::string_view::npos ? std::string_view() : content.substr(end + 1);
        ++number;
        // Must come before the control character check, which would refuse the CR of every CR LF
        // line.
        if (line.ends_with('\r')) line.remove_suffix(1);
        // A file of another encoding (UTF-16 above all) or not text at all: nothing in it is trusted.
        if (holdsControlCharacters(line)) throw lineError(fileName, number, "tem caracteres que n\xE3o s\xE3o texto");
        // Only the start is trimmed here, since blanks at the end may belong to the password.
        line = trimStart(line);
        if (line.empty() || line.starts_with(';') || line.starts_with('#') ||
            (line.starts_with('[') && trimEnd(line).ends_with(']')))
            continue;
        // The first "=" divides the line, so "SENHA = a=b " gives the key SENHA and the value "a=b
        // ", with its last blank kept.
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) throw lineError(fileName, number, "n\xE3o tem a forma CHAVE=valor");
        const std::string key = text::upperAscii(std::string(trimEnd(line.substr(0, eq))));
        const std::string_view value = trimStart(line.substr(eq + 1));
        if (key == "USUARIO") {
            account.userName = trimEnd(value);
            userGiven = true;
        } else if (key == "SENHA") {
            account.password = value;
            passwordGiven = true;
        } else if (key == "BANCO") {
            account.databasePath = trimEnd(value);
        }
    }
    // Only a file without content, or with the mark alone, gets here with 0; one of blank lines
    // fails the next check instead.
    if (number == 0) throw AccountFileError("O arquivo " + fileName + " est\xE1 vazio." + howToWriteIt());
    if (!userGiven || !passwordGiven)
        throw AccountFileError("O arquivo " + fileName + " n\xE3o tem a linha " +
                               (!userGiven && !passwordGiven ? "USUARIO= nem a linha SENHA="
                                : userGiven                   ? "SENHA="
                                                              : "USUARIO=") +
                               "." + howToWriteIt());
    // Checked after the loop, so when USUARIO= is repeated only the last one is measured. The size
    // is in bytes.
    if (account.userName.size() > fb::kLongestUserName)
        throw AccountFileError("O usu\xE1rio em USUARIO= do arquivo " + fileName + " tem " +
                               std::to_string(account.userName.size()) +
                               " caracteres, e o servidor do banco de dados aceita no m\xE1ximo " +
                               std::to_string(fb::kLongestUserName) +
                               ". Corrija-o e abra o programa de novo.");
    return account;
}

std::optional<ConnectionAccount> readConnectionAccount(const std::filesystem::path& file, std::string_view group) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    const std::string name = file.string(), groupName(group);
    switch (os::fileSecretExposure(file, group)) {
        case os::SecretExposure::ReadableByOthers:
            throw AccountFileError("O arquivo " + name +
                                   " guarda a senha do banco de dados e pode ser lido por outros usu\xE1rios. "
                                   "Deixe-o leg\xEDvel s\xF3 pelo dono (por exemplo: chmod 600 " + name +
                                   ") ou pelo dono e o grupo " + groupName + " (chown root:" + groupName + " " + name +
                                   "; chmod 640 " + name + ") e abra o programa de novo.");
        case os::SecretExposure::WritableByOthers:
            throw AccountFileError("O arquivo " + name +
                                   " pode ser alterado por outros usu\xE1rios deste computador, que poderiam apontar "
                                   "o programa para outro servidor. Tire a permiss\xE3o de escrita do grupo e dos "
                                   "outros (chmod go-w " + name + ") e abra o programa de novo.");
        case os::SecretExposure::None: break;
    }
    // Group membership is asked first because joining the group, the advice of the second message,
    // would not help an account already in it. The literals are split after \xE7 because the "a"
    // that follows would be read as another hex digit.
    const auto unreadable = [&] {
        if (os::inGroupThatMayNotRead(file))
            return AccountFileError("N\xE3o foi poss\xEDvel ler o arquivo " + name +
                                    ": a sua conta est\xE1 no grupo do arquivo, mas o grupo n\xE3o tem permiss\xE3o de "
                                    "leitura nele. Pe\xE7" "a ao administrador do computador que a d\xEA (chown root:" +
                                    groupName + " " + name + "; chmod 640 " + name + ") e abra o programa de novo.");
        return AccountFileError("N\xE3o foi poss\xEDvel ler o arquivo " + name +
                                ". Pe\xE7" "a ao administrador do computador que inclua a sua conta no grupo " +
                                groupName + "; depois entre de novo no sistema e abra o programa de novo.");
    };
    // Binary mode hands the parser the bytes unchanged, line ends included.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw unreadable();
    std::string content;
    // A short last read sets the fail state but still delivers bytes, hence the gcount test: 5000
    // bytes arrive as 4096 and then 904.
    char chunk[4096];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) content.append(chunk, static_cast<std::size_t>(in.gcount()));
    // Reaching the end sets only eof and fail, so bad singles out a real read error.
    if (in.bad()) throw unreadable();  // half an account is no account
    return parseConnectionAccount(content, name);
}

// Names kAccountGroup, whatever group readConnectionAccount was given.
std::string missingAccountFileMessage(const std::filesystem::path& file) {
    return "Arquivo " + file.string() +
           " n\xE3o encontrado. Ele guarda a conta do banco de dados: crie-o com as linhas USUARIO=<usu\xE1rio>, "
           "SENHA=<senha> e, se o banco n\xE3o estiver em " + kDefaultDatabasePath +
           ", BANCO=<caminho do banco no servidor>; deixe-o leg\xEDvel s\xF3 pelo dono (chmod 600), ou pelo dono e o "
           "grupo " + std::string(kAccountGroup) + " (chmod 640), e abra o programa de novo.";
}

}  // namespace quivanel::data
