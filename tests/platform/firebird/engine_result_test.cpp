// What Firebird 3.0.11 reports, met live on the embedded engine and through the test run's server:
// the disk of the database full, a lock wait the user cancelled, and an embedded database another
// program holds open.
#include "platform/firebird/connection.h"
#include "platform/firebird/error.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace quivanel::fb {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A file system of 4 MB of this test's own, holding a copy of a fresh database.
class SmallDisk {
public:
    SmallDisk() : folder_(fixtures::makeScratchFolder("small-disk")) {
        mounted_ = ::geteuid() == 0 && ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=4m,mode=0777") == 0;
        if (mounted_) fs::copy_file(template_.file(), file());
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
        fs::remove_all(folder_);
    }
    bool mounted() const { return mounted_; }
    fs::path file() const { return folder_ / "quivanel.fdb"; }

private:
    fixtures::TestDatabase template_;
    fs::path folder_;
    bool mounted_ = false;
};

TEST(EngineResult, AFullDiskIsToldApartAndNamesTheFile) {
    for (bool throughServer : {false, true}) {
        SCOPED_TRACE(throughServer ? "through the server" : "embedded");
        SmallDisk disk;
        if (!disk.mounted()) GTEST_SKIP() << "this machine lets the test mount no tmpfs (it needs root)";
        ConnectionSettings settings;
        if (throughServer) {
            settings = fixtures::LoopbackServer::get().settingsFor(disk.file());
        } else {
            settings.database = disk.file().string();
        }
        Connection connection(settings);
        connection.executeDirect("create table ENCHE (X varchar(8000))");
        try {
            // Text the engine's run-length compression cannot shrink: about 2 MB a statement.
            for (int i = 0; i < 20; ++i)
                connection.executeDirect("insert into ENCHE select rpad('', 8000, uuid_to_char(gen_uuid())) from rdb$types");
            ADD_FAILURE() << "40 MB stored on a disk of 4 MB";
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), ErrorKind::DiskFull) << e.what();
            EXPECT_EQ(e.file(), disk.file().string());
        }
    }
}

// The server ends a statement waiting on a row when asked to, and says so: the attachment stays.
TEST(EngineResult, ALockWaitCancelledIsNoServerThatDidNotAnswer) {
    for (bool throughServer : {false, true}) {
        SCOPED_TRACE(throughServer ? "through the server" : "embedded");
        fixtures::TestDatabase db;
        db.runSql("insert into FORNECED (CODIGO, NOME) values ('0001', 'Alfa');\n");
        const ConnectionSettings settings =
            throughServer ? fixtures::LoopbackServer::get().settingsFor(db.file()) : db.embeddedSettings();
        Connection holder(settings), waiter(settings);
        Transaction holding = holder.startTransaction();
        Statement(holding, "update FORNECED set NOME = 'Alfa 1' where CODIGO = '0001'").execute();
        waiter.open();
        std::thread user([&] {
            std::this_thread::sleep_for(500ms);
            waiter.cancelOperation(false);
        });
        try {
            waiter.executeDirect("update FORNECED set NOME = 'Alfa 2' where CODIGO = '0001'");
            ADD_FAILURE() << "the wait was not cancelled";
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), ErrorKind::WaitCancelled) << e.what();
        }
        user.join();
        EXPECT_TRUE(waiter.connected());
        holding.rollback();
        EXPECT_NO_THROW(waiter.executeDirect("update FORNECED set NOME = 'Alfa 2' where CODIGO = '0001'"));
    }
}

// isql of this machine holding the database open on its own embedded engine, as a second copy of
// the program or the demo would.
class OtherProgram {
public:
    explicit OtherProgram(const fs::path& database) : ready_(database.parent_path() / "isql-pronto.txt") {
        program_ = ::popen("isql-fb -q", "w");
        if (!program_) return;
        std::ostringstream script;
        script << "connect '" << database.string() << "';\noutput '" << ready_.string()
               << "';\nselect 'pronto' from rdb$database;\noutput;\n";
        std::fputs(script.str().c_str(), program_);
        std::fflush(program_);
    }
    ~OtherProgram() {
        if (program_) ::pclose(program_);  // its end of input ends it
    }
    bool holding() const {
        for (int i = 0; i < 100; ++i) {
            std::ifstream in(ready_);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (text.find("pronto") != std::string::npos) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

private:
    fs::path ready_;
    FILE* program_ = nullptr;
};

TEST(EngineResult, AnEmbeddedDatabaseAnotherProgramHoldsIsInUse) {
    fixtures::TestDatabase db;
    OtherProgram other(db.file());
    ASSERT_TRUE(other.holding()) << "isql did not open the database";
    Connection connection(db.embeddedSettings());
    try {
        connection.open();
        ADD_FAILURE() << "attached beside another program's engine";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::DatabaseInUse) << e.what();
    }
}

}  // namespace
}  // namespace quivanel::fb
