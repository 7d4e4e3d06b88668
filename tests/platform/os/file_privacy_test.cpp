#include "platform/os/file_privacy.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <fstream>

#ifndef _WIN32
#include <grp.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;
using quivanel::os::fileKeptPrivate;
using quivanel::os::secretKeptPrivate;

TEST(FilePrivacy, OthersNeverReadAndTheGroupOnlyWhenDedicated) {
    constexpr auto none = fs::perms::none, ownerRW = fs::perms::owner_read | fs::perms::owner_write,
                   groupR = fs::perms::group_read, groupW = fs::perms::group_write, othersR = fs::perms::others_read,
                   othersW = fs::perms::others_write;
    struct Case { fs::perms permissions; bool groupIsDedicated, kept; };
    const Case cases[] = {
        {ownerRW, false, true},                    // 600
        {ownerRW, true, true},
        {ownerRW | groupR, true, true},            // 640 root:quivanel
        {ownerRW | groupR, false, false},          // 640 with another group
        {ownerRW | groupR | othersR, true, false},  // 644
        {ownerRW | othersR, false, false},          // 604
        {fs::perms::owner_read | groupR, true, true},
        {none | groupR, true, true},               // 040: the owner locked out, the group may read
        {ownerRW | groupW, false, true},           // written, not read, by the group
        {ownerRW | othersW, false, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(secretKeptPrivate(c.permissions, c.groupIsDedicated), c.kept)
            << std::oct << static_cast<unsigned>(c.permissions) << " dedicated=" << c.groupIsDedicated;
}

#ifndef _WIN32
// A file of this account, in this account's own group, standing for the installed one.
TEST(FilePrivacy, FileOnDiskJudgedByItsGroupsName) {
    const fs::path folder = quivanel::fixtures::makeScratchFolder("privacy");
    const fs::path file = folder / "CONEXAO.INI";
    std::ofstream(file) << "SENHA=segredo\n";
    const group* own = ::getgrgid(::getegid());
    ASSERT_NE(own, nullptr);
    const std::string ownGroup = own->gr_name;
    const std::string absentGroup = "sem-grupo-" + std::to_string(::getpid());

    using fs::perms;
    struct Case { perms permissions; std::string dedicated; bool kept; };
    const Case cases[] = {
        {perms::owner_read | perms::owner_write | perms::group_read, ownGroup, true},
        {perms::owner_read | perms::owner_write | perms::group_read, absentGroup, false},
        {perms::owner_read | perms::owner_write, absentGroup, true},
        {perms::owner_read | perms::group_read | perms::others_read, ownGroup, false},
    };
    for (const auto& c : cases) {
        fs::permissions(file, c.permissions);
        EXPECT_EQ(fileKeptPrivate(file, c.dedicated), c.kept)
            << std::oct << static_cast<unsigned>(c.permissions) << " " << c.dedicated;
    }
    fs::remove_all(folder);
}
#endif
