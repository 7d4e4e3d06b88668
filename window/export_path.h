#pragma once
// The file an export goes to, as the file dialog gave it: the path to open (wide where the system
// needs it) and the text the closing message shows (letters Windows-1252 cannot hold as "?").
#include "window/whole_file.h"

#include <QString>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace quivanel::window {

std::filesystem::path exportPath(const QString& file);
std::string exportPathShown(const QString& file);  // Windows-1252
// What the user is told when the file could not be written whole (`why`: not written, or its
// temporary file refused as a symbolic link).
std::runtime_error exportNotWritten(const QString& file, WholeFile why = WholeFile::notWritten);

}  // namespace quivanel::window
