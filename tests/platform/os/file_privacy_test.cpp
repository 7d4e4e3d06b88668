/*
 * Checks how a file holding a password is judged from its permissions. secretExposure decides from
 * the bits and a flag saying whether the group is the dedicated one; fileSecretExposure is given a
 * path and a group name, and has to find both out from the file itself. The first is tried on a
 * table of bits with no file involved, the second on a real file whose permissions are changed for
 * each case.
 */
#include "platform/os/file_privacy.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <fstream>

#ifndef _WIN32
#include <grp.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;
using quivanel::os::fileSecretExposure;
using quivanel::os::SecretExposure;
using quivanel::os::secretExposure;

TEST(FilePrivacy, OthersNeverReadTheGroupOnlyWhenDedicatedAndOnlyTheOwnerWrites) {
    constexpr auto none = fs::perms::none, ownerRW = fs::perms::owner_read | fs::perms::owner_write,
                   groupR = fs::perms::group_read, groupW = fs::perms::group_write, othersR = fs::perms::others_read,
                   othersW = fs::perms::others_write;
    constexpr auto kept = SecretExposure::None, read = SecretExposure::ReadableByOthers,
                   written = SecretExposure::WritableByOthers;
    struct Case { fs::perms permissions; bool groupIsDedicated; SecretExposure expected; };
    // A dedicated group excuses reading only. With 640 the flag decides between None and
    // ReadableByOthers, while 660 stays WritableByOthers even for the dedicated group. When others
    // can both read and write, as in 606, reading is the answer given.
    const Case cases[] = {
        {ownerRW, false, kept},                    // 600
        {ownerRW, true, kept},
        {ownerRW | groupR, true, kept},            // 640 root:quivanel
        {ownerRW | groupR, false, read},           // 640 with another group
        {ownerRW | groupR | othersR, true, read},  // 644
        {ownerRW | othersR, false, read},          // 604
        {fs::perms::owner_read | groupR, true, kept},
        {none | groupR, true, kept},               // 040: the owner locked out, the group may read
        {ownerRW | groupW, false, written},        // 620: a clerk could point the program elsewhere
        {ownerRW | groupR | groupW, true, written},  // 660 root:quivanel
        {ownerRW | othersW, false, written},       // 602
        {ownerRW | othersR | othersW, true, read},  // 606: reading named first
    };
    for (const auto& c : cases)
        EXPECT_EQ(secretExposure(c.permissions, c.groupIsDedicated), c.expected)
            << std::oct << static_cast<unsigned>(c.permissions) << " dedicated=" << c.groupIsDedicated;
}

#ifndef _WIN32
// A file of this account, in this account's own group, standing for the installed one.
TEST(FilePrivacy, FileOnDiskJudgedByItsGroupsName) {
    const fs::path folder = quivanel::fixtures::makeScratchFolder("privacy");
    const fs::path file = folder / "CONEXAO.INI";
    std::ofstream(file) << "SENHA=segredo\n";
    // The entry lives in storage that a later lookup may overwrite, so the name is copied below. A
    // new file normally takes the process's effective group, hence getegid().
    const group* own = ::getgrgid(::getegid());
    ASSERT_NE(own, nullptr);
    const std::string ownGroup = own->gr_name;
    // The process number makes it very unlikely that a group of this name exists, so the file's
    // group cannot match it.
    const std::string absentGroup = "sem-grupo-" + std::to_string(::getpid());

    using fs::perms;
    struct Case { perms permissions; std::string dedicated; SecretExposure expected; };
    const Case cases[] = {
        {perms::owner_read | perms::owner_write | perms::group_read, ownGroup, SecretExposure::None},
        {perms::owner_read | perms::owner_write | perms::group_read, absentGroup, SecretExposure::ReadableByOthers},
        {perms::owner_read | perms::owner_write, absentGroup, SecretExposure::None},
        {perms::owner_read | perms::group_read | perms::others_read, ownGroup, SecretExposure::ReadableByOthers},
        {perms::owner_read | perms::group_read | perms::group_write, ownGroup, SecretExposure::WritableByOthers},
    };
    for (const auto& c : cases) {
        // Some cases leave the owner without write permission; the next change still works,
        // because changing permissions takes ownership, not write access.
        fs::permissions(file, c.permissions);
        EXPECT_EQ(fileSecretExposure(file, c.dedicated), c.expected)
            << std::oct << static_cast<unsigned>(c.permissions) << " " << c.dedicated;
    }
    fs::remove_all(folder);
}
#endif
