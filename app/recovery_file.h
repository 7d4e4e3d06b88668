#pragma once
// The supplier that was being edited when the system ended the program and that could not be
// stored: kept in a file beside the error log, so that what was typed can be typed again, and
// named to the user once, at the next start. Texts are Windows-1252.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quivanel::app {

inline constexpr const char* kRecoveryFileName = "fornecedor-nao-gravado.txt";

// Column name and value, in the record's order.
using RecoveredField = std::pair<std::string, std::string>;

// Appends the record, with the date, time and user, to the recovery file in `folder` (folder and
// file made for their owner alone). False when it could not be written, a symbolic link in the
// file's place among the reasons: it is never followed.
bool keepInRecoveryFile(const std::filesystem::path& folder, const std::string& user,
                        const std::vector<RecoveredField>& fields);

// When `folder` holds a recovery file not yet named to the user: gives it a dated name of its own,
// so that it is named only once and a later one does not join it, and returns that name.
std::optional<std::filesystem::path> takeRecoveryFile(const std::filesystem::path& folder);

// What the next start says about it.
std::string recoveryFileMessage(const std::string& fileName);

}  // namespace quivanel::app
