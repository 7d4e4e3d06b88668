/*
 * Drives the supplier data module against a fresh embedded database and checks both what it stores
 * and what it asks of the window. The dataset tests seed rows first, then open Fornecedor and
 * insert, edit, post or scroll; the module's handlers answer by setting codes, validating and
 * updating the recording window. The creation tests lay CONEXAO.INI and CaminhoGDS.txt in the
 * database's scratch folder, call DataModuleCreate and read the resulting connection settings
 * without connecting. The last two tests skip the module and call the account reader directly on
 * files with chosen permissions.
 */
#include "data/connection_account.h"
#include "data/location_rules.h"
#include "data/new_code_rule.h"
#include "platform/dataset/errors.h"
#include "platform/text/integer_text.h"
#include "tests/data/data_module_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <grp.h>
#include <unistd.h>

using namespace quivanel;

namespace {

// GoogleTest builds a new object for each test, so each starts with its own database, module and
// window record.
struct DataModule : ::testing::Test, quivanel::fixtures::DataModuleFixture {
    std::string code() { return dm.Fornecedor.fieldByName("CODIGO").asString(); }
};

// The folder must end in a slash, since the file name is simply appended. A second call replaces
// the content. The mode is set to 600 explicitly because the umask could leave the file readable
// by others, which the account reader refuses.
void writeAccount(const std::string& folder, const std::string& lines) {
    std::ofstream(folder + "CONEXAO.INI") << lines;
    std::filesystem::permissions(folder + "CONEXAO.INI",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

}  // namespace

// The new code is the largest stored one plus one, padded to four digits: "0009" and "0010" give
// "0011". Gaps are not filled, so 0001, 0002, 0007 give 0008, and an empty table starts at 0001.
TEST_F(DataModule, NewCodeFollowsTheLargestStoredCode) {
    struct Case { std::vector<const char*> stored; const char* expected; };
    const Case cases[] = {{{}, "0001"}, {{"0001", "0002", "0007"}, "0008"}, {{"0009", "0010"}, "0011"}, {{"0000"}, "0001"}};
    for (const auto& c : cases) {
        // Each row needs its own database, or codes stored by an earlier row would raise the
        // largest one.
        quivanel::fixtures::DataModuleFixture f;
        std::string sql;
        for (const char* s : c.stored) sql += std::string("insert into FORNECED (CODIGO) values ('") + s + "');\n";
        if (!sql.empty()) f.db.runSql(sql);
        f.dm.Fornecedor.open();
        f.dm.Fornecedor.insert();
        EXPECT_EQ(f.dm.Fornecedor.fieldByName("CODIGO").asString(), c.expected);
        // An insert also moves the remembered pair to the new record: its code, with a trade name
        // that is still empty.
        EXPECT_EQ(f.window.pair.codigoAnterior, c.expected);
        EXPECT_EQ(f.window.pair.nomeFantasiaAnterior, "");
        EXPECT_FALSE(f.dm.SQLQuery1.active());
    }
}

TEST_F(DataModule, StoredCodeThatIsNoNumberWithdrawsEveryInsertButNotEditing) {
    seedCodes({"0001", "A001"});
    dm.Fornecedor.open();
    // The second attempt shows that the first failure left nothing behind that would let an insert
    // through or break it differently.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            dm.Fornecedor.insert();
            FAIL() << "an insert got a code";
        } catch (const data::NewCodeFailed& e) {
            EXPECT_NE(std::string(e.what()).find("'A001'"), std::string::npos) << e.what();
        }
        EXPECT_EQ(dm.Fornecedor.state(), ds::DataSetState::Browse);
        // Still the two seeded rows: the half-made record was withdrawn, not left in the dataset.
        EXPECT_EQ(dm.Fornecedor.recordCount(), 2u);
        EXPECT_FALSE(dm.SQLQuery1.active());
    }
    // Editing an existing record needs no new code, so the unusable "A001" must not stand in its
    // way.
    dm.Fornecedor.edit();
    dm.Fornecedor.fieldByName("NOME").setAsString("Ainda editavel");
    dm.Fornecedor.post();
    EXPECT_FALSE(dm.Fornecedor.hasPendingChanges());
}

TEST_F(DataModule, FullRegisterRefusesTheInsert) {
    // 9999 is the last code that fits four digits; the next would be 10000.
    seedCodes({"9999"});
    dm.Fornecedor.open();
    EXPECT_THROW(dm.Fornecedor.insert(), data::RegisterFullError);
    EXPECT_EQ(dm.Fornecedor.state(), ds::DataSetState::Browse);
    EXPECT_EQ(dm.Fornecedor.recordCount(), 1u);
}

TEST_F(DataModule, AfterScrollRemembersThePairAndFocusesOnlyOutsideTheSearch) {
    seedCodes({"0001", "0002"});
    dm.Fornecedor.open();
    EXPECT_EQ(window.pair.codigoAnterior, "0001");
    EXPECT_EQ(window.pair.nomeFantasiaAnterior, "Fantasia 0001");
    // Opening lands on the first record and already counts as a scroll, hence one focus request
    // before any call to next().
    EXPECT_EQ(window.focusRequests, 1);
    // This makes searchButtonEnabled() return false, the sign that a search is running. The scroll
    // must then leave the focus alone but still update the pair.
    window.searching = true;
    dm.Fornecedor.next();
    EXPECT_EQ(window.focusRequests, 1);
    EXPECT_EQ(window.pair.codigoAnterior, "0002");
}

// The data module runs the save-time validation itself: a refusal keeps the record in editing
// and writes nothing; once valid, the store is written at once.
TEST_F(DataModule, StoreGoesThroughTheValidationAndIsWrittenAtOnce) {
    seedCodes({"0001"});
    dm.Fornecedor.open();
    dm.Fornecedor.edit();
    // A name made only of blanks counts as missing.
    dm.Fornecedor.fieldByName("NOME").setAsString("   ");
    // The exception carries no text for the user; the explanation is the box recorded by the
    // window, checked below.
    EXPECT_THROW(dm.Fornecedor.post(), ds::SilentRefusal);
    EXPECT_EQ(dm.Fornecedor.state(), ds::DataSetState::Edit);
    // An assertion, because boxes[0] is read next.
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].first, "VALIDANDO DADOS");
    // No new edit() is needed: the refused post left the record in editing.
    dm.Fornecedor.fieldByName("NOME").setAsString("Recusado Antes");
    dm.Fornecedor.post();
    // Closing and reopening reads the row from the database again, so the value cannot come from
    // the dataset's memory.
    dm.Fornecedor.close();
    dm.Fornecedor.open();
    EXPECT_EQ(dm.Fornecedor.fieldByName("NOME").asString(), "Recusado Antes");
}

TEST_F(DataModule, CancelGivesTheColoursBack) {
    seedCodes({"0001"});
    dm.Fornecedor.open();
    dm.Fornecedor.insert();
    dm.Fornecedor.cancel();
    EXPECT_EQ(window.colourRestores, 1);
    // The insert had moved the pair to 0002; after the cancel it must again name the record the
    // cursor returns to.
    EXPECT_EQ(window.pair.codigoAnterior, "0001");
}

TEST_F(DataModule, CreationBuildsLocationAndAccountWithoutConnecting) {
    const std::string folder = db.folder().string() + "/";
    config.ipDoServidorCentral = "servidor";
    writeAccount(folder, "USUARIO=SYSDBA\nSENHA=segredo\n");
    dm.DataModuleCreate(folder);
    // Without BANCO= the built-in path is used, and the configured server is put in front of it
    // with a colon.
    EXPECT_EQ(dm.SQLConnection1.settings().database, "servidor:C:\\quivanel\\dados\\quivanel.bd");
    EXPECT_EQ(dm.SQLConnection1.settings().vendorLib, "libfbclient.so.2");
    EXPECT_FALSE(dm.SQLConnection1.connected());

    // Only the first line counts, without its CR, and the library name is appended: "/opt/fb/lib"
    // becomes "/opt/fb/lib/libfbclient.so.2".
    std::ofstream(folder + "CaminhoGDS.txt") << "/opt/fb/lib\r\nsegunda linha\r\n";
    writeAccount(folder, "USUARIO=SYSDBA\nSENHA=segredo\nBANCO=/dados/quivanel.fdb\n");
    dm.DataModuleCreate(folder);
    EXPECT_EQ(dm.SQLConnection1.settings().vendorLib, "/opt/fb/lib/libfbclient.so.2");
    // BANCO= replaces only the path; the server prefix stays.
    EXPECT_EQ(dm.SQLConnection1.settings().database, "servidor:/dados/quivanel.fdb");
    EXPECT_EQ(dm.SQLConnection1.settings().userName, "SYSDBA");
    EXPECT_EQ(dm.SQLConnection1.settings().password, "segredo");
}

// The location file present but unreadable: its error is raised with the designed settings in
// place (the system's client library, the database on this machine) and the account read.
TEST_F(DataModule, UnreadableLocationFileLeavesTheDesignedSettings) {
    const std::string folder = db.folder().string() + "/";
    config.ipDoServidorCentral = "servidor";
    writeAccount(folder, "USUARIO=SYSDBA\nSENHA=segredo\nBANCO=/dados/quivanel.fdb\n");
    // A folder fails to be read even for root, whom permission bits would not stop.
    std::filesystem::create_directory(folder + "CaminhoGDS.txt");  // exists, cannot be read as a file
    try {
        dm.DataModuleCreate(folder);
        ADD_FAILURE() << "the unreadable file went unreported";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("CaminhoGDS.txt"), std::string::npos) << e.what();
        // The message says that the program goes on, unlike the relative folder in the next test,
        // which raises LocationFileRefused.
        EXPECT_NE(std::string(e.what()).find("O programa segue"), std::string::npos) << e.what();
    }
    const fb::ConnectionSettings& s = dm.SQLConnection1.settings();
    EXPECT_EQ(s.vendorLib, "libfbclient.so.2");
    // No "servidor:" in front, although the configuration names that server: the path comes from
    // the account file, the machine from the designed settings.
    EXPECT_EQ(s.database, "/dados/quivanel.fdb");
    EXPECT_EQ(s.userName, "SYSDBA");
    EXPECT_EQ(s.password, "segredo");
    EXPECT_EQ(s.charset, "WIN1252");
    EXPECT_EQ(s.dialect, 3);
    EXPECT_TRUE(s.waitOnLocks);
}

// A location file naming a relative folder ends the start-up: the program loads no library found
// from wherever it was started.
TEST_F(DataModule, ALocationFileWithARelativeFolderStopsTheCreation) {
    const std::string folder = db.folder().string() + "/";
    writeAccount(folder, "USUARIO=SYSDBA\nSENHA=segredo\n");
    // Without a leading slash the folder would depend on the current directory.
    std::ofstream(folder + "CaminhoGDS.txt") << "fb/lib\n";
    try {
        dm.DataModuleCreate(folder);
        ADD_FAILURE() << "the relative folder went unreported";
    } catch (const data::LocationFileRefused& e) {
        EXPECT_NE(std::string(e.what()).find(folder + "CaminhoGDS.txt"), std::string::npos) << e.what();
    }
}

// A missing, unreadable or refused account ends the start-up with one message saying what to do;
// the connection is left as it was.
TEST_F(DataModule, AnAccountFileThatCannotBeUsedStopsTheCreation) {
    const std::string folder = db.folder().string() + "/";
    // lay puts the file in the state under test; says is the part of the message peculiar to that
    // state.
    struct Case { const char* name; std::function<void()> lay; const char* says; };
    const Case cases[] = {
        {"missing", [] {}, "USUARIO="},
        {"unreadable",  // a folder by that name, private: it opens, but reading it fails
         [&] {
             std::filesystem::create_directory(folder + "CONEXAO.INI");
             std::filesystem::permissions(folder + "CONEXAO.INI", std::filesystem::perms::owner_all);
         },
         "N\xE3o foi poss\xEDvel ler"},
        {"readable by others",
         [&] {
             writeAccount(folder, "USUARIO=SYSDBA\nSENHA=segredo\n");
             std::filesystem::permissions(folder + "CONEXAO.INI", std::filesystem::perms::others_read,
                                          std::filesystem::perm_options::add);
         },
         "chmod 600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all, because the previous case may have left nothing, a file or a folder by that
        // name.
        std::filesystem::remove_all(folder + "CONEXAO.INI");
        c.lay();
        // Taken before each call, so that a refused account can be shown to have changed nothing
        // in the location.
        const std::string before = dm.SQLConnection1.settings().database;
        try {
            dm.DataModuleCreate(folder);
            ADD_FAILURE() << "the creation went on";
        } catch (const data::AccountFileError& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find(folder + "CONEXAO.INI"), std::string::npos) << text;
            EXPECT_NE(text.find(c.says), std::string::npos) << text;
            EXPECT_NE(text.find("abra o programa de novo"), std::string::npos) << text;
        }
        EXPECT_EQ(dm.SQLConnection1.settings().database, before);
    }
}

// The installed file: owner and group may read it, the group being the clerks' own (this
// account's group stands in for it here).
TEST_F(DataModule, AccountFileReadableByItsDedicatedGroupOnly) {
    namespace fs = std::filesystem;
    const std::string file = db.folder().string() + "/CONEXAO.INI";
    std::ofstream(file) << "USUARIO=SYSDBA\nSENHA=segredo\n";
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const std::string ownGroup = ::getgrgid(::getegid())->gr_name;
    const auto account = data::readConnectionAccount(file, ownGroup);
    // The result may be empty, so it is checked before the password is read through it.
    ASSERT_TRUE(account);
    EXPECT_EQ(account->password, "segredo");
    try {
        // The file is unchanged and only the expected group differs, so the refusal can come only
        // from the group's name. The advice then gives both the owner and group to set and the
        // mode 640.
        data::readConnectionAccount(file, "grupo-que-nao-existe");
        FAIL() << "a file readable by a group that is not the dedicated one was accepted";
    } catch (const data::AccountFileError& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("chown root:grupo-que-nao-existe"), std::string::npos) << text;
        EXPECT_NE(text.find("chmod 640"), std::string::npos) << text;
        EXPECT_EQ(text.find("segredo"), std::string::npos);
    }
}

TEST_F(DataModule, AccountFileReadableByOthersIsRefusedWithoutShowingThePassword) {
    const std::string file = db.folder().string() + "/CONEXAO.INI";
    std::ofstream(file) << "USUARIO=SYSDBA\nSENHA=segredo\n";
    // This is 644. No dedicated group is passed below, so the advice is 600, which leaves the
    // group no access, and not the 640 of the test above.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    try {
        data::readConnectionAccount(file);
        FAIL() << "a file readable by others was accepted";
    } catch (const data::AccountFileError& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("chmod 600"), std::string::npos);
        EXPECT_EQ(text.find("segredo"), std::string::npos);
    }
}
