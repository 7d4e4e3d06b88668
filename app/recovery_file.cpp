#include "app/recovery_file.h"

#include <ctime>
#include <fstream>

namespace quivanel::app {
namespace {

namespace fs = std::filesystem;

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
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path file = folder / kRecoveryFileName;
    const bool created = !fs::exists(file, ec);
    std::ofstream out(file, std::ios::binary | std::ios::app);
    if (!out) return false;
    // Supplier data and the user's name, like the error log: for the user and support only.
    if (created) fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, ec);
    out << localTime("%Y-%m-%d %H:%M:%S") << "  Usu\xE1rio: " << (user.empty() ? "(n\xE3o identificado)" : user)
        << "\nFornecedor em edi\xE7\xE3o quando o programa foi encerrado pelo sistema, n\xE3o gravado:\n";
    for (const auto& [name, value] : fields) out << "  " << name << ": " << value << "\n";
    out << "\n";
    out.close();
    return !out.fail();
}

std::optional<fs::path> takeRecoveryFile(const fs::path& folder) {
    const fs::path pending = folder / kRecoveryFileName;
    std::error_code ec;
    if (!fs::is_regular_file(pending, ec)) return std::nullopt;
    fs::path told = folder / ("fornecedor-nao-gravado-" + localTime("%Y%m%d-%H%M%S") + ".txt");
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
