#pragma once
// Whether a file that holds a secret is kept to the people who need it: its owner, and the
// members of its group when that group is the one set apart for the program's users (one Unix
// account per clerk, all in that group). Others may never read it, and nobody but its owner may
// change it (whoever changes it could point the program elsewhere).
#include <filesystem>
#include <string_view>

namespace quivanel::os {

enum class SecretExposure {
    None,
    ReadableByOthers,  // others may read it, or a group that is not the dedicated one
    WritableByOthers,  // its group or others may change it
};

// The rule on a file's permission bits; reading comes first, as the graver exposure.
SecretExposure secretExposure(std::filesystem::perms permissions, bool groupIsDedicated);

// The rule on a file on disk, whose group is dedicated when it is the group named
// `dedicatedGroup` on this system. Always None where the system has no such notion (on Windows
// the folder's access list protects the file).
SecretExposure fileSecretExposure(const std::filesystem::path& file, std::string_view dedicatedGroup);

// True when the account running the program belongs to the file's group but the file's
// permissions give that group no reading: joining the group again would not help.
bool inGroupThatMayNotRead(const std::filesystem::path& file);

}  // namespace quivanel::os
