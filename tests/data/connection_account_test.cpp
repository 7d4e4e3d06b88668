// CONEXAO.INI: read as it was obviously meant, refused with a message naming the file and what is
// wrong in it, and refused for permissions that expose the password or let others change it.
#include "data/connection_account.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace quivanel;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// Only a label: the text tests hand the content over separately, and this path is never opened. It
// is there so that a refusal can be checked for quoting the name it was given.
constexpr const char* kFile = "/etc/opt/quivanel/fornecedores/CONEXAO.INI";

// Both keys must be present, but their values may be empty: "USUARIO=" with "SENHA=" gives two
// empty strings, whereas leaving either line out is refused in the next test. Blanks are cut
// around the user name and the path, but after the = only leading blanks are cut from the
// password, so "SENHA=se gredo " keeps its inner and its last blank.
TEST(ConnectionAccountText, ReadAsObviouslyMeant) {
    struct Case {
        const char* situation;
        std::string text;
        // A null database stands for a text with no BANCO= line, where databasePath must stay
        // empty rather than hold an empty string.
        const char *user, *password, *database;
    };
    const Case cases[] = {
        {"plain, LF", "USUARIO=SYSDBA\nSENHA=segredo\n", "SYSDBA", "segredo", nullptr},
        {"CR LF, a path", "USUARIO=SYSDBA\r\nSENHA=segredo\r\nBANCO=/dados/q.fdb\r\n", "SYSDBA", "segredo", "/dados/q.fdb"},
        {"a UTF-8 mark first", "\xEF\xBB\xBFUSUARIO=SYSDBA\nSENHA=segredo\n", "SYSDBA", "segredo", nullptr},
        {"blanks around = and at the start", "  USUARIO = SYSDBA\n\tSENHA =\tsegredo\nBANCO = /d/q.fdb  \n", "SYSDBA",
         "segredo", "/d/q.fdb"},
        {"lower-case keys", "usuario=SYSDBA\nSenha=segredo\nbanco=/d/q.fdb\n", "SYSDBA", "segredo", "/d/q.fdb"},
        {"the password's own blanks kept", "USUARIO=SYSDBA  \nSENHA=se gredo \n", "SYSDBA", "se gredo ", nullptr},
        {"comments, a section, blank lines and other keys skipped",
         "[CONEXAO]\n; conta do banco\n# outra\n\nPORTA=3050\nUSUARIO=SYSDBA\nSENHA=segredo", "SYSDBA", "segredo",
         nullptr},
        {"the embedded engine's account: both empty", "USUARIO=\nSENHA=\n", "", "", nullptr},
        {"a user name of 31 characters", "USUARIO=" + std::string(31, 'U') + "\nSENHA=x\n", "UUUUUUUUUUUUUUUUUUUUUUUUUUUUUUU",
         "x", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        const data::ConnectionAccount account = data::parseConnectionAccount(c.text, kFile);
        EXPECT_EQ(account.userName, c.user);
        EXPECT_EQ(account.password, c.password);
        EXPECT_EQ(account.databasePath.has_value(), c.database != nullptr);
        // The optional may be dereferenced only when a path is expected.
        if (c.database) {
            EXPECT_EQ(*account.databasePath, c.database);
        }
    }
}

TEST(ConnectionAccountText, RefusedNamingTheFileAndWhatIsWrong) {
    struct Case {
        const char* situation;
        std::string text;
        // A fragment of the message, in single-byte accented text: \xE1 is one byte here, not a
        // UTF-8 pair.
        const char* says;
    };
    const Case cases[] = {
        {"empty", "", "est\xE1 vazio"},
        {"only a UTF-8 mark", "\xEF\xBB\xBF", "est\xE1 vazio"},
        {"no SENHA=", "USUARIO=SYSDBA\n", "n\xE3o tem a linha SENHA="},
        {"no USUARIO=", "SENHA=segredo\n", "n\xE3o tem a linha USUARIO="},
        {"neither", "BANCO=/d/q.fdb\n", "n\xE3o tem a linha USUARIO= nem a linha SENHA="},
        {"binary garbage", "USUARIO=SYSDBA\nSENHA=segredo\n\x7F" "ELF\x02\x01\x01\0\0"s,
         "A linha 3 do arquivo /etc/opt/quivanel/fornecedores/CONEXAO.INI tem caracteres que n\xE3o s\xE3o texto"},
        {"saved as UTF-16", "\xFF\xFEU\0S\0U\0A\0R\0I\0O\0=\0S\0"s, "A linha 1 do arquivo"},
        {"a line without =", "USUARIO=SYSDBA\nSENHA segredo\n", "A linha 2 do arquivo"},
        {"a user name of 32 characters", "USUARIO=" + std::string(32, 'U') + "\nSENHA=segredo\n",
         "tem 32 caracteres, e o servidor do banco de dados aceita no m\xE1ximo 31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        try {
            data::parseConnectionAccount(c.text, kFile);
            // Records the failure without leaving the test, so the remaining rows still run.
            ADD_FAILURE() << "accepted";
        } catch (const data::AccountFileError& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find(kFile), std::string::npos) << text;
            EXPECT_NE(text.find(c.says), std::string::npos) << text;
            EXPECT_NE(text.find("abra o programa de novo"), std::string::npos) << text;
            // The message may quote what is wrong in the file but never the password, even when
            // the faulty line is the one that holds it, as in "SENHA segredo".
            EXPECT_EQ(text.find("segredo"), std::string::npos) << text;
        }
    }
}

// The file on disk in this account's own group, standing for the dedicated one.
TEST(ConnectionAccountFile, WritableByItsGroupOrOthersIsRefusedWithTheChmodToMendIt) {
    const fs::path folder = fixtures::makeScratchFolder("account-modes");
    const fs::path file = folder / "CONEXAO.INI";
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // the modes change and the file is read.
    std::ofstream(file) << "USUARIO=SYSDBA\nSENHA=segredo\n";
    // Passing the file's own group as the dedicated one rules out a refusal over the group,
    // leaving the write bits as the only reason.
    const std::string ownGroup = ::getgrgid(::getegid())->gr_name;
    using fs::perms;
    // 660 shows that even the dedicated group may not write; 602 shows that writing by others is
    // caught without any read bit for them. The trace prints the mode in decimal, 432 and 386.
    const perms modes[] = {perms::owner_read | perms::owner_write | perms::group_read | perms::group_write,  // 660
                           perms::owner_read | perms::owner_write | perms::others_write};                   // 602
    for (perms mode : modes) {
        SCOPED_TRACE(std::to_string(static_cast<unsigned>(mode)));
        fs::permissions(file, mode);
        try {
            data::readConnectionAccount(file, ownGroup);
            ADD_FAILURE() << "accepted";
        } catch (const data::AccountFileError& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find("pode ser alterado por outros usu\xE1rios"), std::string::npos) << text;
            EXPECT_NE(text.find("chmod go-w " + file.string()), std::string::npos) << text;
        }
    }
    // The same file at 640 is accepted, which proves that the write bits alone caused the
    // refusals.
    fs::permissions(file, perms::owner_read | perms::owner_write | perms::group_read);
    EXPECT_EQ(data::readConnectionAccount(file, ownGroup)->password, "segredo");
    fs::remove_all(folder);
}

// A clerk's account that cannot read the file: told to join the group when outside it, and that
// the group may not read it when already inside. Only root can act as another account.
TEST(ConnectionAccountFile, AClerkWhoCannotReadItIsToldWhy) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as a clerk's account";
    const fs::path folder = fixtures::makeScratchFolder("account-clerk");
    // The clerk's account must be able to pass through the folder, or the failure would come from
    // there and not from the file's mode.
    fs::permissions(folder, fs::perms::all);
    const fs::path file = folder / "CONEXAO.INI";
    std::ofstream(file) << "USUARIO=SYSDBA\nSENHA=segredo\n";
    constexpr gid_t fileGroup = 64021, otherGroup = 64022;
    ASSERT_EQ(::chown(file.c_str(), 0, fileGroup), 0);
    // With no group bits at all, membership does not help: both clerks fail to read, and only the
    // explanation differs.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);  // 600 root:the group
    struct Case { gid_t clerksGroup; const char* says; };
    const Case cases[] = {
        {fileGroup, "a sua conta est\xE1 no grupo do arquivo, mas o grupo n\xE3o tem permiss\xE3o de leitura nele"},
        {otherGroup, "inclua a sua conta no grupo"},
    };
    for (const Case& c : cases) {
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        // Dropping root cannot be undone within a process, so each case does it in a child; the
        // parent stays root for the next case and the clean-up.
        const pid_t child = ::fork();
        if (child == 0) {
            const gid_t groups[] = {c.clerksGroup};
            // The groups go first, because after setuid the process no longer has the right to
            // change them. setgroups also replaces the supplementary groups inherited from root.
            if (::setgroups(1, groups) != 0 || ::setgid(c.clerksGroup) != 0 || ::setuid(64023) != 0) ::_exit(2);
            std::string told = "accepted";
            try {
                data::readConnectionAccount(file, "grupo-que-nao-existe");
            } catch (const data::AccountFileError& e) {
                told = e.what();
            }
            (void)!::write(pipe[1], told.data(), told.size());
            ::_exit(0);
        }
        ::close(pipe[1]);
        std::string told;
        char buffer[512];
        // The read ends only when every write end is closed, hence the parent's own close before
        // it. The pipe is drained before waitpid, so the child cannot block on a full one. A child
        // that failed to switch accounts writes nothing, and the empty text fails the check below.
        for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) told.append(buffer, static_cast<std::size_t>(n));
        ::close(pipe[0]);
        ::waitpid(child, nullptr, 0);
        EXPECT_NE(told.find(c.says), std::string::npos) << told;
    }
    fs::remove_all(folder);
}

}  // namespace
