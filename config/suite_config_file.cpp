#include "suite_config_file.h"

#include "platform/os/file_open.h"
#include "platform/text/casing.h"
#include "platform/text/integer_text.h"

#include <cerrno>

namespace quivanel::config {
namespace {

constexpr std::size_t kValueColumn = 50;                           // columns counted from 1
constexpr std::size_t kValueWidth = 60;                            // columns 50 to 109
constexpr std::size_t kColumnsRead = kValueColumn - 1 + kValueWidth;  // nothing after 109 counts
constexpr char kEndOfFile = 26;                                    // Ctrl-Z

// Stores one line (without its line end) when it starts with a known label.
void applyLine(std::string_view line, SuiteConfig& into) {
    if (line.size() < kLabelWidth) return;
    const Setting* setting = findSetting(line.substr(0, kLabelWidth));
    if (setting == nullptr) return;
    const std::string_view raw =
        line.size() >= kValueColumn ? line.substr(kValueColumn - 1, kValueWidth) : std::string_view{};
    std::string value = TiraEspacos(raw);
    switch (setting->kind) {
        case SettingKind::FixedText: into.*setting->text = text::keepFirst(value, setting->capacity); break;
        case SettingKind::UnboundedText: into.*setting->text = std::move(value); break;
        case SettingKind::Integer: into.*setting->number = text::toInteger(value); break;
    }
}

std::string describe(const std::filesystem::path& file, std::error_code code, bool opening) {
    return std::string(opening ? "Erro ao abrir o arquivo \"" : "Erro ao ler o arquivo \"") + file.string() +
           "\": " + code.message();
}

}  // namespace

std::string TiraEspacos(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return std::string(text);
}

ConfigReadError::ConfigReadError(std::filesystem::path file, std::error_code code, bool opening)
    : std::runtime_error(describe(file, code, opening)), file_(std::move(file)), code_(code) {}

void readConfiguration(std::FILE* stream, const std::filesystem::path& file, SuiteConfig& into) {
    // Only the first columns of a line are kept, so a line of any length costs no memory.
    std::string line;
    line.reserve(kColumnsRead);
    bool cut = false;  // the line had more characters than were kept
    char buffer[64 * 1024];
    for (;;) {
        errno = 0;
        const std::size_t count = std::fread(buffer, 1, sizeof buffer, stream);
        const int readError = errno;
        for (std::size_t i = 0; i < count; ++i) {
            const char c = buffer[i];
            if (c == kEndOfFile) {
                applyLine(line, into);
                return;
            }
            if (c == '\n') {
                // CR LF ends a line as LF does; a CR elsewhere is an ordinary character.
                if (!cut && !line.empty() && line.back() == '\r') line.pop_back();
                applyLine(line, into);
                line.clear();
                cut = false;
            } else if (line.size() < kColumnsRead) {
                line.push_back(c);
            } else {
                cut = true;
            }
        }
        if (count < sizeof buffer) {
            // What was read before a failure has been stored; the unfinished line is dropped.
            if (std::ferror(stream))
                throw ConfigReadError(file, std::error_code(readError != 0 ? readError : EIO, std::system_category()),
                                      false);
            break;
        }
    }
    applyLine(line, into);  // the last line, when the file does not end with a line end
}

LoadOutcome carregaConfiguracao(const std::filesystem::path& programFolder, SuiteConfig& into) {
    into.programFolder = programFolder / "";  // adds the trailing separator when missing
    const std::filesystem::path file = into.programFolder / kConfigFileName;
    errno = 0;
    const os::OpenedFile stream(os::openFile(file, "rb"));
    if (!stream) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) return LoadOutcome::Missing;
        throw ConfigReadError(file, std::error_code(error != 0 ? error : EIO, std::system_category()), true);
    }
    readConfiguration(stream.get(), file, into);
    return LoadOutcome::Loaded;
}

}  // namespace quivanel::config
