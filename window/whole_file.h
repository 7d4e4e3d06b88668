#pragma once
// Writes a file whole or not at all: through a temporary file beside it, which replaces the file
// only once everything is written, so that a failed write leaves the file as it was.
#include <filesystem>
#include <functional>
#include <ostream>

namespace quivanel::window {

// False when the file could not be written (the temporary one is removed); an exception thrown
// by `write` passes on, also after removing it.
bool writeWholeFile(const std::filesystem::path& file, const std::function<void(std::ostream&)>& write);

}  // namespace quivanel::window
