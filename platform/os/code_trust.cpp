/*
 * Judges a path by reading its mode and owner with stat and handing both to the overload that
 * holds the rule: mode 0755 owned by root passes, 0775 fails on the group's write bit.
 */
#include "platform/os/code_trust.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quivanel::os {

bool trustedForCode(std::filesystem::perms permissions, bool ownerIsRootOrAccount) {
    using std::filesystem::perms;
    return ownerIsRootOrAccount && (permissions & (perms::group_write | perms::others_write)) == perms::none;
}

bool trustedForCode(const std::filesystem::path& path) {
#ifdef _WIN32
    (void)path;
    return true;
#else
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return true;
    // The mask drops the file-type bits that st_mode also carries.
    return trustedForCode(static_cast<std::filesystem::perms>(status.st_mode & 07777),
                          status.st_uid == 0 || status.st_uid == ::geteuid());
#endif
}

}  // namespace quivanel::os
