#pragma once
// Reading QUIVANEL.INI, the suite's configuration file, into SuiteConfig. The file is only read,
// never written, and opened so that other programs may go on reading it.
//
// One setting a line: columns 1-48 hold the label, column 49 a separator that is never examined,
// columns 50-109 the value, and whatever follows is ignored. A line whose first 48 characters
// are not exactly one of the labels of kSettings is skipped. Lines end with CR LF or LF; a
// character 26 (Ctrl-Z) ends the file. The value loses its leading and trailing spaces before it
// is cut to the field's capacity; when a label stands on several lines the last one counts.
#include "config/suite_config.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace quivanel::config {

inline constexpr std::string_view kConfigFileName = "QUIVANEL.INI";

// Shown (in Windows-1252) by the window when the file is missing, before the program ends.
inline constexpr std::string_view kMissingConfigMessage =
    "Arquivo QUIVANEL.INI n\xE3o encontrado. Execute o programa Ordivex.exe para cri\xE1-lo.";

// The text without the spaces (character 32 only) at its start and at its end.
std::string TiraEspacos(std::string_view text);

// The file exists but cannot be opened or read. The message, in Portuguese, names the file and
// the operating system's error.
class ConfigReadError : public std::runtime_error {
public:
    ConfigReadError(std::filesystem::path file, std::error_code code, bool opening);
    const std::filesystem::path& file() const { return file_; }
    std::error_code code() const { return code_; }

private:
    std::filesystem::path file_;
    std::error_code code_;
};

enum class LoadOutcome { Loaded, Missing };

// Stores `programFolder` (given a trailing separator when it lacks one) in `into`, then reads
// programFolder + "QUIVANEL.INI" into the fields of `into`. Settings absent from the file keep
// the values `into` had (empty and 0 for a fresh SuiteConfig).
//
// Missing when no file is there: nothing else of `into` changes, and the caller shows
// kMissingConfigMessage and ends the program.
// Throws ConfigReadError when the file cannot be opened or read, and text::IntegerConversionError
// when the colour does not convert; lines after the failing point are not read, the settings
// stored before it stay.
LoadOutcome carregaConfiguracao(const std::filesystem::path& programFolder, SuiteConfig& into);

// The reading itself, from an open file; `file` only names it in errors.
void readConfiguration(std::FILE* stream, const std::filesystem::path& file, SuiteConfig& into);

}  // namespace quivanel::config
