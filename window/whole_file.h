#pragma once
// Writes a file whole or not at all: through a temporary file beside it, which replaces the file
// only once everything is written, so that a failed write leaves the file as it was. The
// temporary file is new (created for its owner alone, exclusively): a symbolic link planted in
// its place by another account is refused, so that its target is never overwritten.
#include <filesystem>
#include <functional>
#include <ostream>

namespace quivanel::window {

enum class WholeFile {
    written,
    notWritten,   // the temporary one is removed
    linkRefused,  // the temporary file's name is a symbolic link, left as it was
};

// The temporary file beside `file`.
std::filesystem::path temporaryFileOf(const std::filesystem::path& file);

// An exception thrown by `write` passes on, after removing the temporary file.
WholeFile writeWholeFile(const std::filesystem::path& file, const std::function<void(std::ostream&)>& write);

}  // namespace quivanel::window
