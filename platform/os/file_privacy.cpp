#include "platform/os/file_privacy.h"

#ifndef _WIN32
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>
#endif

namespace quivanel::os {
namespace {

#ifndef _WIN32
// The group's id, or false when the system knows no group of that name.
bool groupId(std::string_view name, gid_t& id) {
    const std::string wanted(name);
    std::vector<char> buffer(16 * 1024);
    group entry{};
    group* found = nullptr;
    if (getgrnam_r(wanted.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return false;
    id = found->gr_gid;
    return true;
}
#endif

}  // namespace

bool secretKeptPrivate(std::filesystem::perms permissions, bool groupIsDedicated) {
    using std::filesystem::perms;
    if ((permissions & perms::others_read) != perms::none) return false;
    return groupIsDedicated || (permissions & perms::group_read) == perms::none;
}

bool fileKeptPrivate(const std::filesystem::path& file, std::string_view dedicatedGroup) {
#ifdef _WIN32
    (void)file;
    (void)dedicatedGroup;
    return true;
#else
    struct stat status {};
    // A file that cannot be examined is not judged here: reading it fails and says so.
    if (::stat(file.c_str(), &status) != 0) return true;
    gid_t dedicated = 0;
    const bool groupIsDedicated = groupId(dedicatedGroup, dedicated) && status.st_gid == dedicated;
    return secretKeptPrivate(static_cast<std::filesystem::perms>(status.st_mode & 07777), groupIsDedicated);
#endif
}

}  // namespace quivanel::os
