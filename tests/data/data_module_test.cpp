#include "data/connection_account.h"
#include "data/new_code_rule.h"
#include "platform/dataset/errors.h"
#include "platform/text/integer_text.h"
#include "tests/data/data_module_fixture.h"

#include <gtest/gtest.h>

#include <fstream>

#include <grp.h>
#include <unistd.h>

using namespace quivanel;

namespace {

struct DataModule : ::testing::Test, quivanel::fixtures::DataModuleFixture {
    std::string code() { return dm.Fornecedor.fieldByName("CODIGO").asString(); }
};

}  // namespace

TEST_F(DataModule, NewCodeFollowsTheLargestStoredCode) {
    struct Case { std::vector<const char*> stored; const char* expected; };
    const Case cases[] = {{{}, "0001"}, {{"0001", "0002", "0007"}, "0008"}, {{"0009", "0010"}, "0011"}, {{"0000"}, "0001"}};
    for (const auto& c : cases) {
        quivanel::fixtures::DataModuleFixture f;
        std::string sql;
        for (const char* s : c.stored) sql += std::string("insert into FORNECED (CODIGO) values ('") + s + "');\n";
        if (!sql.empty()) f.db.runSql(sql);
        f.dm.Fornecedor.open();
        f.dm.Fornecedor.insert();
        EXPECT_EQ(f.dm.Fornecedor.fieldByName("CODIGO").asString(), c.expected);
        EXPECT_EQ(f.window.pair.codigoAnterior, c.expected);
        EXPECT_EQ(f.window.pair.nomeFantasiaAnterior, "");
        EXPECT_FALSE(f.dm.SQLQuery1.active());
    }
}

TEST_F(DataModule, StoredCodeThatIsNoNumberFailsEveryInsertButNotEditing) {
    seedCodes({"0001", "A001"});
    dm.Fornecedor.open();
    const int scrolls = window.focusRequests;
    EXPECT_THROW(dm.Fornecedor.insert(), text::IntegerConversionError);
    EXPECT_EQ(dm.Fornecedor.state(), ds::DataSetState::Insert);
    EXPECT_TRUE(code().empty());
    EXPECT_TRUE(dm.SQLQuery1.active());
    EXPECT_EQ(window.focusRequests, scrolls);  // neither the focus step nor after-scroll ran
    EXPECT_THROW(dm.Fornecedor.post(), ds::DataSetError);  // CODIGO is required
    dm.Fornecedor.cancel();
    dm.Fornecedor.edit();
    dm.Fornecedor.fieldByName("NOME").setAsString("Ainda editavel");
    dm.Fornecedor.post();
    EXPECT_FALSE(dm.Fornecedor.hasPendingChanges());
}

TEST_F(DataModule, FullRegisterRefusesTheInsert) {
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
    EXPECT_EQ(window.focusRequests, 1);
    window.searching = true;
    dm.Fornecedor.next();
    EXPECT_EQ(window.focusRequests, 1);
    EXPECT_EQ(window.pair.codigoAnterior, "0002");
}

TEST_F(DataModule, StoreGoesThroughTheValidationAndIsWrittenAtOnce) {
    seedCodes({"0001"});
    dm.Fornecedor.open();
    window.validation = [] { return false; };
    dm.Fornecedor.edit();
    dm.Fornecedor.fieldByName("NOME").setAsString("Recusado");
    EXPECT_THROW(dm.Fornecedor.post(), ds::SilentRefusal);
    EXPECT_EQ(dm.Fornecedor.state(), ds::DataSetState::Edit);
    window.validation = [] { return true; };
    dm.Fornecedor.post();
    dm.Fornecedor.close();
    dm.Fornecedor.open();
    EXPECT_EQ(dm.Fornecedor.fieldByName("NOME").asString(), "Recusado");
}

TEST_F(DataModule, CancelGivesTheColoursBack) {
    seedCodes({"0001"});
    dm.Fornecedor.open();
    dm.Fornecedor.insert();
    dm.Fornecedor.cancel();
    EXPECT_EQ(window.colourRestores, 1);
    EXPECT_EQ(window.pair.codigoAnterior, "0001");
}

TEST_F(DataModule, CreationBuildsLocationAndAccountWithoutConnecting) {
    const std::string folder = db.folder().string() + "/";
    config.ipDoServidorCentral = "servidor";
    dm.DataModuleCreate(folder);
    EXPECT_EQ(dm.SQLConnection1.settings().database, "servidor:C:\\quivanel\\dados\\quivanel.bd");
    EXPECT_EQ(dm.SQLConnection1.settings().vendorLib, "libfbclient.so.2");
    EXPECT_FALSE(dm.SQLConnection1.connected());

    std::ofstream(folder + "CaminhoGDS.txt") << "/opt/fb/lib\r\nsegunda linha\r\n";
    {
        std::ofstream account(folder + "CONEXAO.INI");
        account << "USUARIO=SYSDBA\nSENHA=segredo\nBANCO=/dados/quivanel.fdb\n";
    }
    std::filesystem::permissions(folder + "CONEXAO.INI", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    dm.DataModuleCreate(folder);
    EXPECT_EQ(dm.SQLConnection1.settings().vendorLib, "/opt/fb/lib/libfbclient.so.2");
    EXPECT_EQ(dm.SQLConnection1.settings().database, "servidor:/dados/quivanel.fdb");
    EXPECT_EQ(dm.SQLConnection1.settings().userName, "SYSDBA");
    EXPECT_EQ(dm.SQLConnection1.settings().password, "segredo");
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
    ASSERT_TRUE(account);
    EXPECT_EQ(account->password, "segredo");
    try {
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
