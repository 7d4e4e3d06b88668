/*
 * Appends an unsaved supplier record to a text file and, at a later start, moves that file aside
 * and words the notice about it. The two sides share nothing but the name in kRecoveryFileName:
 * keepInRecoveryFile appends under it and takeRecoveryFile renames it away, so a file still found
 * there counts as not yet told. The same clock helper stamps the record and the new name.
 */
#include "app/recovery_file.h"

#include "platform/os/private_file.h"

#include <cstdio>
#include <ctime>

namespace quivanel::app {
namespace {

namespace fs = std::filesystem;

// The string takes its length from strftime, which returns 0 when the result does not fit in the
// 32 bytes, so an overlong format gives an empty text. The longest format used here gives 19
// characters.
std::string localTime(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
#ifdef _WIN32
    localtime_s(&parts, &now);
#else
    localtime_r(&now, &parts);
#endif
    char text[32];
    return std::string(text, std::strftime(text, sizeof text, format, &parts));
}

}  // namespace

bool keepInRecoveryFile(const fs::path& folder, const std::string& user, const std::vector<RecoveredField>& fields) {
    // Supplier data and the user's name, like the error log: for the user and support only.
    os::makePrivateFolder(folder);
    const os::PrivateFile out = os::openPrivateFile(folder / kRecoveryFileName, os::Creation::append);
    if (!out.stream) return false;
    std::string text = localTime("%Y-%m-%d %H:%M:%S") + "  Usu\xE1rio: " + (user.empty() ? "(n\xE3o identificado)" : user) +
                       "\nFornecedor em edi\xE7\xE3o quando o programa foi encerrado pelo sistema, n\xE3o gravado:\n";
    for (const auto& [name, value] : fields) text += "  " + name + ": " + value + "\n";
    text += "\n";
    const bool written = std::fwrite(text.data(), 1, text.size(), out.stream.get()) == text.size();
    // The flush runs even after a short write, and its result counts too: stdio may hold the text
    // in its buffer, so a full disk can show up only here.
    return std::fflush(out.stream.get()) == 0 && written;
}

std::optional<fs::path> takeRecoveryFile(const fs::path& folder) {
    const fs::path pending = folder / kRecoveryFileName;
    std::error_code ec;
    // A link in its place is no record of this program's: it is never named, nor renamed.
    if (!fs::is_regular_file(fs::symlink_status(pending, ec))) return std::nullopt;
    fs::path told = folder / ("fornecedor-nao-gravado-" + localTime("%Y%m%d-%H%M%S") + ".txt");
    // The suffix starts at 2, so a name already taken becomes "...-101500-2.txt", then "-3". An
    // error in exists() counts as a free name and ends the loop.
    for (int n = 2; fs::exists(told, ec); ++n)
        told = folder / ("fornecedor-nao-gravado-" + localTime("%Y%m%d-%H%M%S") + "-" + std::to_string(n) + ".txt");
    fs::rename(pending, told, ec);
    return ec ? pending : told;  // still named when it cannot be renamed
}

std::string recoveryFileMessage(const std::string& fileName) {
    return "Na \xFAltima vez, o programa foi encerrado pelo sistema com um fornecedor em edi\xE7\xE3o que n\xE3o "
           "p\xF4" "de ser gravado. O que foi digitado est\xE1 no arquivo " +
           fileName + ". Confira esse fornecedor e grave-o novamente.";
}

}  // namespace quivanel::app
