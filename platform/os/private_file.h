#pragma once
// The files the program writes for its user alone (the error log, the recovery file, an export's
// temporary file). They are private from the moment they exist, not made so afterwards, and a
// symbolic link planted in their place by another account is refused, never followed: it would
// otherwise receive what the program writes, or have its target overwritten.
#include "platform/os/file_open.h"

#include <filesystem>

namespace quivanel::os {

enum class Creation {
    append,     // created when missing, written at its end
    exclusive,  // must not exist yet
};

struct PrivateFile {
    OpenedFile stream;         // null when it could not be opened (errno set)
    bool plantedLink = false;  // its name is a symbolic link, which was not followed
};

// Opens `file` for writing in binary, created readable and writable by its owner alone (0600),
// never through a symbolic link, and not inherited by programs this one starts.
PrivateFile openPrivateFile(const std::filesystem::path& file, Creation how);

// Creates `folder` and its missing parents, each one created for its owner alone (0700); folders
// that already exist are left as they are. False when `folder` is not a folder afterwards.
bool makePrivateFolder(const std::filesystem::path& folder);

}  // namespace quivanel::os
