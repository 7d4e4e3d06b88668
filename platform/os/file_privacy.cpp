/*
 * Turns a file's mode, owner and group into a verdict on who else may read or change it.
 * fileSecretExposure() gathers the facts from disk and the group database, and secretExposure()
 * applies the rule to them; inGroupThatMayNotRead() answers separately why the running account is
 * kept out.
 */
#include "platform/os/file_privacy.h"

#ifndef _WIN32
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

bool accountInGroup(gid_t id) {
    // Checked apart from the list below, since getgroups may leave the effective group out.
    if (::getegid() == id) return true;
    // The first call only asks for the count; without the floor at 0, a failure's -1 would become
    // an enormous vector size.
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    const int count = ::getgroups(static_cast<int>(groups.size()), groups.data());
    return count > 0 && std::find(groups.begin(), groups.begin() + count, id) != groups.begin() + count;
}
#endif

}  // namespace

SecretExposure secretExposure(std::filesystem::perms permissions, bool groupIsDedicated) {
    using std::filesystem::perms;
    if ((permissions & perms::others_read) != perms::none) return SecretExposure::ReadableByOthers;
    // Mode 0640 passes with the dedicated group and counts as readable by others with another one;
    // 0660 with the dedicated group gets past here and is caught as writable below.
    if (!groupIsDedicated && (permissions & perms::group_read) != perms::none) return SecretExposure::ReadableByOthers;
    if ((permissions & (perms::group_write | perms::others_write)) != perms::none) return SecretExposure::WritableByOthers;
    return SecretExposure::None;
}

SecretExposure fileSecretExposure(const std::filesystem::path& file, std::string_view dedicatedGroup) {
#ifdef _WIN32
    (void)file;
    (void)dedicatedGroup;
    return SecretExposure::None;
#else
    struct stat status {};
    // A file that cannot be examined is not judged here: reading it fails and says so.
    if (::stat(file.c_str(), &status) != 0) return SecretExposure::None;
    gid_t dedicated = 0;
    const bool groupIsDedicated = groupId(dedicatedGroup, dedicated) && status.st_gid == dedicated;
    return secretExposure(static_cast<std::filesystem::perms>(status.st_mode & 07777), groupIsDedicated);
#endif
}

bool inGroupThatMayNotRead(const std::filesystem::path& file) {
#ifdef _WIN32
    (void)file;
    return false;
#else
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) return false;
    // The owner is left out because Unix applies the owner's bits to it, not the group's.
    return (status.st_mode & S_IRGRP) == 0 && ::geteuid() != status.st_uid && accountInGroup(status.st_gid);
#endif
}

}  // namespace quivanel::os
