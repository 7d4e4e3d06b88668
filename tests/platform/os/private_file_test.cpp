/*
 * Checks how private files and folders are created, which folders may supply code, and that core
 * dumps are turned off. PrivateFiles gives each test a scratch folder, removed at the end. Files
 * are written through openPrivateFile but read back with a plain stream, so a check does not lean
 * on the code it tests. Permission and link checks are compiled outside Windows only, and the core
 * dump check on Linux only.
 */
#include "platform/os/code_trust.h"
#include "platform/os/core_dumps.h"
#include "platform/os/private_file.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#ifdef __linux__
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;
namespace os = quivanel::os;

namespace {

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    // A file that is missing or empty gives an empty string, not an error.
    text << in.rdbuf();
    return text.str();
}

struct PrivateFiles : ::testing::Test {
    fs::path folder = quivanel::fixtures::makeScratchFolder("private");
    ~PrivateFiles() override { fs::remove_all(folder); }

    bool write(const fs::path& file, os::Creation how, const char* text) {
        // The stream is closed with this object on return, so the text has left the buffer before
        // contents() reads the file. A refused open gives false without writing.
        const os::PrivateFile opened = os::openPrivateFile(file, how);
        return opened.stream && std::fputs(text, opened.stream.get()) >= 0;
    }
};

}  // namespace

TEST_F(PrivateFiles, AppendCreatesOrExtendsAndExclusiveOnlyCreates) {
    const fs::path file = folder / "erros.log";
    EXPECT_TRUE(write(file, os::Creation::append, "um\n"));
    EXPECT_TRUE(write(file, os::Creation::append, "dois\n"));
    EXPECT_EQ(contents(file), "um\ndois\n");
#ifndef _WIN32
    // Mode 600: no bit for the group or for others.
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
#endif
    const os::PrivateFile again = os::openPrivateFile(file, os::Creation::exclusive);
    EXPECT_EQ(again.stream, nullptr);
    // An ordinary existing file also refuses an exclusive open; the flag stays false so that the
    // caller can tell this from a link.
    EXPECT_FALSE(again.plantedLink);
    EXPECT_TRUE(write(folder / "novo.csv.gravando", os::Creation::exclusive, "x"));
    EXPECT_EQ(contents(folder / "novo.csv.gravando"), "x");
}

TEST_F(PrivateFiles, FoldersAreMadeForTheirOwnerAlone) {
    const fs::path nested = folder / "share" / "quivanel-fornecedores";
    // Joining an empty name adds a closing separator, which must be accepted as well. Two levels
    // are missing here, and both are made.
    EXPECT_TRUE(os::makePrivateFolder(nested / ""));
    EXPECT_TRUE(fs::is_directory(nested));
#ifndef _WIN32
    EXPECT_EQ(fs::status(nested).permissions(), fs::perms::owner_all);
    // The folder made along the way gets 700 too, not just the last one.
    EXPECT_EQ(fs::status(nested.parent_path()).permissions(), fs::perms::owner_all);
#endif
    // A folder that already exists counts as success.
    EXPECT_TRUE(os::makePrivateFolder(nested));
    std::ofstream(folder / "arquivo") << "x";
    // A plain file stands where a parent folder is needed, so nothing can be made below it.
    EXPECT_FALSE(os::makePrivateFolder(folder / "arquivo" / "pasta"));
}

#ifndef _WIN32
// A link planted in a private file's place, to a file or to nowhere, is never followed.
TEST_F(PrivateFiles, APlantedLinkIsRefusedAndItsTargetUntouched) {
    const fs::path target = folder / "alvo.txt";
    for (const os::Creation how : {os::Creation::append, os::Creation::exclusive}) {
        for (const bool targetExists : {true, false}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(how)) + (targetExists ? " to a file" : " to nowhere"));
            // Removing what is not there is no error, so each of the four rounds starts clean
            // whatever the one before left.
            fs::remove(target);
            if (targetExists) std::ofstream(target, std::ios::binary) << "alvo";
            const fs::path link = folder / "fornecedor-nao-gravado.txt";
            // create_symlink fails on an existing name, so the old link goes first; remove takes
            // the link itself, not its target.
            fs::remove(link);
            fs::create_symlink(target, link);
            const os::PrivateFile opened = os::openPrivateFile(link, how);
            EXPECT_EQ(opened.stream, nullptr);
            EXPECT_TRUE(opened.plantedLink);
            // When the link leads nowhere, opening through it for writing would create the target;
            // its absence shows that the link was not followed.
            EXPECT_EQ(fs::exists(target), targetExists);
            if (targetExists) EXPECT_EQ(contents(target), "alvo");
        }
    }
}

TEST(CodeTrust, NeitherGroupNorOthersMayWriteAndTheOwnerIsRootOrTheAccount) {
    using fs::perms;
    struct Case { perms permissions; bool ownerTrusted, trusted; };
    // Each condition refuses by itself: 700 fails when the owner is another account, and a write
    // bit for the group or for others fails even under an accepted owner. The sticky bit changes
    // nothing, as it only limits who may remove or rename entries.
    const Case cases[] = {
        {perms::owner_all | perms::group_read | perms::group_exec | perms::others_read | perms::others_exec, true,
         true},  // 755
        {perms::owner_all, true, true},
        {perms::owner_all, false, false},  // another account's
        {perms::owner_all | perms::group_write, true, false},
        {perms::owner_all | perms::others_write, true, false},
        {perms::owner_all | perms::others_all | perms::sticky_bit, true, false},  // like /tmp
    };
    for (const Case& c : cases)
        EXPECT_EQ(os::trustedForCode(c.permissions, c.ownerTrusted), c.trusted)
            << std::oct << static_cast<unsigned>(c.permissions) << " " << c.ownerTrusted;
}

TEST_F(PrivateFiles, CodeTrustOnDiskFollowsLinksAndSkipsWhatIsMissing) {
    const fs::path lib = folder / "lib";
    fs::create_directory(lib);
    // Set explicitly, since the mode of a new folder depends on the umask.
    fs::permissions(lib, fs::perms(0755));
    EXPECT_TRUE(os::trustedForCode(lib));
    fs::permissions(lib, fs::perms(0775));
    EXPECT_FALSE(os::trustedForCode(lib));
    fs::create_directory_symlink(lib, folder / "atalho");
    // The folder behind the link is still 775 here, so the verdict is the target's; restoring 755
    // earlier would leave nothing to detect.
    EXPECT_FALSE(os::trustedForCode(folder / "atalho"));
    // A missing folder is no reason to refuse.
    EXPECT_TRUE(os::trustedForCode(folder / "ausente"));
    if (::geteuid() == 0) {  // only root can hand a folder to another account
        // Back to 755, so that the owner is the only ground left for refusing.
        fs::permissions(lib, fs::perms(0755));
        ASSERT_EQ(::chown(lib.c_str(), 65534, 65534), 0);
        EXPECT_FALSE(os::trustedForCode(lib));
    }
}
#endif

#ifdef __linux__
TEST(CoreDumps, AreForbiddenForTheRestOfTheProcess) {
    // This acts on the whole process and is not undone here, so tests that run later in the same
    // program also leave no core dump.
    os::forbidCoreDumps();
    EXPECT_EQ(::prctl(PR_GET_DUMPABLE), 0);
    rlimit core{};
    ASSERT_EQ(::getrlimit(RLIMIT_CORE, &core), 0);
    EXPECT_EQ(core.rlim_cur, 0u);
    // With the hard limit at zero too, an unprivileged process cannot raise the soft one again.
    EXPECT_EQ(core.rlim_max, 0u);
}
#endif
