// The client library catches SIGINT and SIGTERM from its first attachment on, and by itself would
// shut every attachment down, leaving only "invalid database handle" behind. The program ends
// itself on those signals, so once loaded the client must leave its attachments working.
#include "platform/firebird/connection.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace quivanel::fb {
namespace {

TEST(ClientSignals, AttachmentsKeepWorkingAfterTheClientCaughtASignal) {
    fixtures::TestDatabase db;
    const struct {
        const char* engine;
        ConnectionSettings settings;
    } engines[] = {{"embedded", db.embeddedSettings()},
                   {"loopback server", fixtures::LoopbackServer::get().settingsFor(db.file())}};
    int code = 0;
    for (const auto& [engine, settings] : engines) {
        SCOPED_TRACE(engine);
        Connection connection(settings);
        connection.executeDirect("insert into FORNECED (CODIGO, NOME) values (?, 'Antes')", {std::to_string(++code)});
        struct sigaction handler {};
        sigaction(SIGTERM, nullptr, &handler);
        ASSERT_NE(handler.sa_handler, SIG_DFL) << "the client installs its handler at the first attachment";
        for (int number : {SIGTERM, SIGINT}) {
            ASSERT_EQ(std::raise(number), 0);
            // The client's shutdown runs on a thread of its own, a moment after its handler.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            EXPECT_NO_THROW(connection.executeDirect("insert into FORNECED (CODIGO, NOME) values (?, 'Depois')",
                                                     {std::to_string(++code)}));
        }
    }
}

}  // namespace
}  // namespace quivanel::fb
