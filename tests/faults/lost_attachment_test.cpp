// Every way Firebird 3 takes an attachment away counts as a lost connection: the statement that
// meets it fails with ConnectionLost, and the next use attaches anew (or says why it cannot).
// Through a private loopback server and on the embedded engine.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <ibase.h>

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "platform/firebird/client_library.h"
#include "platform/firebird/connection.h"
#include "platform/firebird/error.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "tests/faults/private_server.h"
#include "tests/support/test_database.h"

using namespace quivanel;

namespace {

// One statement on the connection; the error kind it failed with, or nothing.
std::optional<fb::ErrorKind> failureOfUse(fb::Connection& connection) {
    try {
        fb::Transaction t = connection.startTransaction();
        fb::Statement s(t, "select count(*) from FORNECED");
        s.execute();
        s.fetch();
        t.commit();
        return std::nullopt;
    } catch (const fb::Error& e) {
        return e.kind();
    }
}

// Another attachment ends this one, as a support tool does through the monitoring tables.
void endOtherAttachments(const fb::ConnectionSettings& settings) {
    fb::Connection(settings).executeDirect("delete from mon$attachments where mon$attachment_id <> current_connection");
}

// What gfix -shut full -force 0 and gfix -online do: an attachment whose parameters say so. The
// embedded engine holds its database for its own process, so there it must come from the same.
void shutDown(fb::ConnectionSettings settings, bool online) {
    auto library = fb::ClientLibrary::load(settings.vendorLib);
    std::string dpb(1, char(isc_dpb_version1));
    auto add = [&](char tag, const std::string& value) { dpb += tag, dpb += char(value.size()), dpb += value; };
    add(isc_dpb_user_name, "SYSDBA");
    if (!settings.password.empty()) add(isc_dpb_password, settings.password);
    if (online) {
        add(isc_dpb_online, std::string(1, char(isc_dpb_shut_normal)));
    } else {
        add(isc_dpb_shutdown, std::string(1, char(isc_dpb_shut_full | isc_dpb_shut_force)));
        add(isc_dpb_shutdown_delay, std::string(2, '\0'));
    }
    // The attachment that shuts the database down is refused itself once it is down; the tests
    // see the effect on the other attachments.
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    if (!library->isc_attach_database(status, short(settings.database.size()), settings.database.c_str(), &db,
                                      short(dpb.size()), dpb.data()))
        library->isc_detach_database(status, &db);
}

struct Loss {
    const char* situation;
    std::function<void()> cut;           // takes the attachment away
    std::function<void()> restore;       // lets a new attachment in again
    std::optional<fb::ErrorKind> before;  // what attaching says before restore(), when it differs
};

// The connection loses its attachment; the next statement reports the loss, the one after
// attaches anew.
void expectReattachAfter(const fb::ConnectionSettings& settings, const Loss& loss) {
    fb::Connection connection(settings);
    ASSERT_EQ(failureOfUse(connection), std::nullopt) << loss.situation;
    loss.cut();
    EXPECT_EQ(failureOfUse(connection), fb::ErrorKind::ConnectionLost) << loss.situation;
    EXPECT_FALSE(connection.connected()) << loss.situation << ": the lost attachment was kept";
    if (loss.before) {
        EXPECT_EQ(failureOfUse(connection), loss.before) << loss.situation;
    }
    if (loss.restore) loss.restore();
    EXPECT_EQ(failureOfUse(connection), std::nullopt) << loss.situation << ": no new attachment";
}

struct LostAttachmentThroughServer : ::testing::Test {
    static inline std::unique_ptr<fixtures::PrivateServer> server;
    static void SetUpTestSuite() { server = std::make_unique<fixtures::PrivateServer>(); }
    static void TearDownTestSuite() { server.reset(); }
    fb::ConnectionSettings settings() const {
        return server->address().settingsFor(server->address().folder / "quivanel.fdb");
    }
    void gfix(const std::string& arguments) const {
        const fb::ConnectionSettings s = settings();
        const std::string command = "gfix " + arguments + " -user SYSDBA -password " + s.password + " " + s.database;
        ASSERT_EQ(std::system(command.c_str()), 0) << "gfix " << arguments;
    }
};

TEST_F(LostAttachmentThroughServer, EveryKindOfLossReattaches) {
    const fb::ConnectionSettings s = settings();
    const Loss losses[] = {
        {"server restarted", [] { server->stop(), server->start(); }, {}, {}},
        {"server killed", [] { server->kill(); }, [] { server->start(); }, fb::ErrorKind::Unavailable},
        {"database shut down (gfix -shut)", [&] { gfix("-shut full -force 0"); }, [&] { gfix("-online"); },
         fb::ErrorKind::DatabaseShutDown},
        {"attachment ended by another", [&] { endOtherAttachments(s); }, {}, {}},
    };
    for (const Loss& loss : losses) expectReattachAfter(s, loss);
}

// (An attachment ended by another on the embedded engine: the client layer's own tests.)
TEST(LostAttachmentEmbedded, EveryKindOfLossReattaches) {
    fixtures::TestDatabase db;
    const fb::ConnectionSettings s = db.embeddedSettings();
    const Loss losses[] = {
        {"database shut down", [&] { shutDown(s, false); }, [&] { shutDown(s, true); },
         fb::ErrorKind::DatabaseShutDown},
    };
    for (const Loss& loss : losses) expectReattachAfter(s, loss);
}

// The client's own shutdown (what its signal handlers would do) leaves handles that it calls invalid.
// It ends the client for the whole process, hence a child process of its own.
TEST(LostAttachmentClientShutdown, InvalidHandleCountsAsLost) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            fixtures::TestDatabase db;
            fb::Connection connection(db.embeddedSettings());
            if (failureOfUse(connection)) _exit(2);
            void* client = dlopen(db.embeddedSettings().vendorLib.c_str(), RTLD_NOW);
            auto shutdown = reinterpret_cast<int (*)(unsigned, int)>(client ? dlsym(client, "fb_shutdown") : nullptr);
            // Not the signal reason: the client layer refuses that one, as the program needs.
            if (!shutdown || shutdown(0, fb_shutrsn_app_stopped)) _exit(3);
            // Quick exit: the client's exit handlers do not expect it shut down.
            _exit(failureOfUse(connection) == fb::ErrorKind::ConnectionLost && !connection.connected() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
