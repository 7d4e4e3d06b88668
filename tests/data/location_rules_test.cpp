/*
 * Tests how the first line of a location file becomes the path of the database client library, and
 * how a server name becomes a database location. readFirstLine gives the text or no value, the
 * folder rule appends the library's name, and trustedLibrary adds refusals for a relative folder
 * or one that others may write to. The platform's rules are passed in as a PlatformNames value, so
 * the Windows and Unix tables both run on either system. Tests that need real files share a
 * fixture holding a scratch folder.
 */
#include "data/location_rules.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;
using quivanel::data::databaseLocation;
using quivanel::data::readFirstLine;
using quivanel::data::vendorLibFromFirstLine;

namespace {

// CaminhoGDS.txt is there only once a test creates it, which the absent-file test relies on.
// TearDown runs after a failed assertion too, so the folder does not outlive its test.
class LocationFile : public ::testing::Test {
protected:
    void SetUp() override { folder_ = quivanel::fixtures::makeScratchFolder("location"); }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path write(const std::string& bytes) const {
        const fs::path file = folder_ / "CaminhoGDS.txt";
        // Binary mode keeps LF and CR LF as given on Windows too. The temporary stream closes at
        // the end of this statement, so the bytes are written before the path is returned, and the
        // next call replaces them.
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    fs::path folder_;
};

}  // namespace

TEST(LocationRules, ClosesTheFolderAndNamesTheLibrary) {
    namespace os = quivanel::os;
    struct Case { const os::PlatformNames& names; std::string firstLine, library; };
    const std::string ninetyNine(99, 'd');
    // An empty line gives the bare library name, leaving the search to the system's loader. Blanks
    // count as part of the folder, so a separator goes after them. At the limit, 99 characters
    // take the separator as the hundredth, while 101 are cut to 100 and the library's name follows
    // directly.
    const Case cases[] = {
        {os::kWindowsNames, "", "gds32.dll"},
        {os::kWindowsNames, "D:\\IB\\bin", "D:\\IB\\bin\\GDS32.DLL"},
        {os::kWindowsNames, "D:\\IB\\bin\\", "D:\\IB\\bin\\GDS32.DLL"},
        {os::kWindowsNames, "D:\\IB\\bin ", "D:\\IB\\bin \\GDS32.DLL"},
        {os::kWindowsNames, "D:/IB/bin/", "D:/IB/bin/\\GDS32.DLL"},  // only "\\" closes a Windows folder
        {os::kUnixNames, "", "libfbclient.so.2"},
        {os::kUnixNames, "/opt/ib/bin", "/opt/ib/bin/libfbclient.so.2"},
        {os::kUnixNames, "/opt/ib/bin/", "/opt/ib/bin/libfbclient.so.2"},
        {os::kUnixNames, "/opt/ib/bin ", "/opt/ib/bin /libfbclient.so.2"},
        // The folder text holds 100 characters, its closing separator included.
        {os::kUnixNames, "/" + ninetyNine, "/" + ninetyNine + "libfbclient.so.2"},
        {os::kUnixNames, ninetyNine, ninetyNine + "/libfbclient.so.2"},
        // A full folder text has no room left for its closing separator.
        {os::kWindowsNames, ninetyNine + "xy", ninetyNine + "xGDS32.DLL"},
    };
    for (const auto& c : cases) EXPECT_EQ(vendorLibFromFirstLine(c.firstLine, c.names), c.library) << c.firstLine;
#ifdef _WIN32
    // Without a PlatformNames argument the rules are those of the system the test is built for.
    EXPECT_EQ(vendorLibFromFirstLine("D:\\IB\\bin"), "D:\\IB\\bin\\GDS32.DLL");
#else
    EXPECT_EQ(vendorLibFromFirstLine("/opt/ib/bin"), "/opt/ib/bin/libfbclient.so.2");
#endif
}

TEST(LocationRules, PutsTheServerBeforeTheDatabasePath) {
    EXPECT_EQ(databaseLocation("srv01"), "srv01:C:\\quivanel\\dados\\quivanel.bd");
    // The colon stays even when the server name is empty.
    EXPECT_EQ(databaseLocation(""), ":C:\\quivanel\\dados\\quivanel.bd");
    EXPECT_EQ(databaseLocation("127.0.0.1/3051", "/var/lib/quivanel.fdb"), "127.0.0.1/3051:/var/lib/quivanel.fdb");
}

TEST_F(LocationFile, ReadsOnlyTheFirstLineAsItStands) {
    struct Case { std::string bytes, firstLine; };
    const std::string hundred(100, 'x');
    // A line ends at LF, and a CR is dropped only right before that LF. At most 100 characters are
    // kept: 103 give the first 100, and 99 followed by CR and z give the 99 plus the CR.
    const Case cases[] = {
        {"/opt/ib/bin\n/other\n", "/opt/ib/bin"},
        {"/opt/ib/bin \r\nnext", "/opt/ib/bin "},
        {"  /opt/ib/bin", "  /opt/ib/bin"},
        {"\n/opt/ib/bin\n", ""},
        {"", ""},
        {"a\rb\n", "a\rb"},  // a CR not followed by LF is part of the line
        {hundred + "\r\n", hundred},
        {hundred + "yyy\r\nnext", hundred},
        {std::string(99, 'x') + "\rz\n", std::string(99, 'x') + "\r"},
    };
    for (const auto& c : cases) EXPECT_EQ(readFirstLine(write(c.bytes)), c.firstLine) << c.bytes;
}

TEST_F(LocationFile, AbsentFileIsNoError) {
    // No value means no file, whereas an empty file gives an empty text. A missing parent folder
    // counts as an absent file too.
    EXPECT_EQ(readFirstLine(folder_ / "CaminhoGDS.txt"), std::nullopt);
    EXPECT_EQ(readFirstLine(folder_ / "missing" / "CaminhoGDS.txt"), std::nullopt);
}

TEST_F(LocationFile, UnreadableFileNamesThePath) {
    const fs::path directory = folder_ / "CaminhoGDS.txt";
    // A folder under the file's name cannot be read as a file even by an account that permissions
    // do not stop, so the failure does not depend on who runs the test.
    fs::create_directory(directory);
    try {
        readFirstLine(directory);
        FAIL() << "a folder read as a file";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(directory.string()), std::string::npos) << e.what();
#ifdef _WIN32
        const char* expected = "Erro ao abrir o arquivo";  // Windows opens no folder as a file
#else
        const char* expected = "Erro ao ler o arquivo";  // Unix opens it and fails at the first read
#endif
        EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
    }
}

TEST(LocationRules, OnlyAWholeFolderIsAbsolute) {
    namespace os = quivanel::os;
    struct Case { const os::PlatformNames& names; const char* folder; bool absolute; };
    // Windows needs a letter, a colon and a separator of either kind, or two leading backslashes.
    // Unix needs the slash as the very first character, so a leading blank makes the folder
    // relative.
    const Case cases[] = {
        {os::kUnixNames, "/opt/firebird/lib", true},
        {os::kUnixNames, "opt/firebird/lib", false},
        {os::kUnixNames, "./lib", false},
        {os::kUnixNames, " /opt/lib", false},
        {os::kUnixNames, "C:\\Firebird", false},
        {os::kWindowsNames, "C:\\Firebird", true},
        {os::kWindowsNames, "d:/Firebird", true},
        {os::kWindowsNames, "\\\\servidor\\firebird", true},
        {os::kWindowsNames, "C:Firebird", false},  // relative to that drive's current folder
        {os::kWindowsNames, "\\Firebird", false},  // relative to the current drive
        {os::kWindowsNames, "Firebird\\bin", false},
        {os::kWindowsNames, "1:\\Firebird", false},
    };
    for (const Case& c : cases) EXPECT_EQ(quivanel::data::isAbsoluteFolder(c.folder, c.names), c.absolute) << c.folder;
}

// A library is code run as the clerk's account: the location file may name it only by a whole
// folder that, with the library, no other account could change. Otherwise the refusal names the
// file (the program ends with it).
TEST_F(LocationFile, ALibraryIsTakenOnlyFromAWholeFolderNoOtherAccountMayChange) {
    using quivanel::data::LocationFileRefused;
    using quivanel::data::trustedLibrary;
    const fs::path file = folder_ / "CaminhoGDS.txt";
    // Gives the refusal's message, or an empty text when the library is accepted, in which case
    // the searches below find nothing and fail.
    auto refusal = [&](const std::string& firstLine) -> std::string {
        try {
            trustedLibrary(file, firstLine);
        } catch (const LocationFileRefused& e) {
            return e.what();
        }
        return {};
    };
    const std::string relative = refusal("lib");
    EXPECT_NE(relative.find("O arquivo " + file.string() + " indica a pasta \"lib\""), std::string::npos) << relative;
    EXPECT_NE(relative.find("n\xE3o \xE9 uma pasta completa"), std::string::npos) << relative;
#ifndef _WIN32
    const fs::path lib = folder_ / "lib";
    fs::create_directory(lib);
    const fs::path library = lib / "libfbclient.so.2";
    std::ofstream(library) << "ELF";
    // The modes are set outright because those of new files depend on the umask. Write access for
    // the owner alone is accepted.
    fs::permissions(lib, fs::perms(0755));
    fs::permissions(library, fs::perms(0644));
    EXPECT_EQ(trustedLibrary(file, lib.string()), library.string());

    // Only the folder gains group write here; the library stays at 0644, so the message must name
    // the folder.
    fs::permissions(lib, fs::perms(0775));
    const std::string groupWritable = refusal(lib.string());
    EXPECT_NE(groupWritable.find("O arquivo " + file.string()), std::string::npos) << groupWritable;
    EXPECT_NE(groupWritable.find("mas " + lib.string() + " pode ser alterado por outras contas"), std::string::npos)
        << groupWritable;
    EXPECT_NE(groupWritable.find("chmod go-w " + lib.string() + ")"), std::string::npos) << groupWritable;

    // The folder goes back to 0755 first, or it would still be grounds for refusal and hide the
    // effect of the library's 0666.
    fs::permissions(lib, fs::perms(0755));
    fs::permissions(library, fs::perms(0666));
    EXPECT_NE(refusal(lib.string()).find("mas " + library.string() + " pode ser alterado"), std::string::npos);

    // A folder that is not there is not judged: loading from it fails and says so.
    EXPECT_EQ(trustedLibrary(file, (folder_ / "falta").string()), (folder_ / "falta" / "libfbclient.so.2").string());
#endif
}
