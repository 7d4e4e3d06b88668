#pragma once
// Whether a file or folder the program takes code from (the database client library, and the
// folder it lies in) can be changed by no one but the system's administrator and the account
// running the program: another account that could write it could run its own code as this one.
#include <filesystem>

namespace quivanel::os {

// The rule on permission bits and owner: neither group nor others may write, and the owner is
// root or the running account.
bool trustedForCode(std::filesystem::perms permissions, bool ownerIsRootOrAccount);

// The rule on a path on disk, following its links. True where it cannot be examined (loading from
// it then fails and says so) and on Windows, where the folder's access list protects it.
bool trustedForCode(const std::filesystem::path& path);

}  // namespace quivanel::os
