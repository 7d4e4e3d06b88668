#pragma once
// Whether a file that holds a secret is kept to the people who need it: its owner, and the
// members of its group when that group is the one set apart for the program's users (one Unix
// account per clerk, all in that group). Others may never read it.
#include <filesystem>
#include <string_view>

namespace quivanel::os {

// The rule on a file's permission bits: others may not read; the group may read only when it is
// the dedicated group.
bool secretKeptPrivate(std::filesystem::perms permissions, bool groupIsDedicated);

// The rule on a file on disk, whose group is dedicated when it is the group named
// `dedicatedGroup` on this system. Always true where the system has no such notion (on Windows
// the folder's access list protects the file).
bool fileKeptPrivate(const std::filesystem::path& file, std::string_view dedicatedGroup);

}  // namespace quivanel::os
