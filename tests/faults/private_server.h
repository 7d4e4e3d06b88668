#pragma once
// A Firebird server of one test's own, which the test may stop and start again like a server
// machine being restarted: the same port, account and databases before and after. The test run's
// shared server is never touched.
#include <filesystem>

#include "tests/support/test_database.h"

namespace quivanel::fixtures {

class PrivateServer {
public:
    PrivateServer();   // started in a folder of its own
    ~PrivateServer();  // stopped, and its folder removed
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    const LoopbackServer& address() const { return address_; }
    void stop();   // the server process ends; attachments to it are cut
    void kill();   // the server process killed (SIGKILL), as by a crash
    void start();  // the same server again, unless running; returns once it accepts attachments
    // The server process stopped (SIGSTOP) and let go on (SIGCONT): a stalled server, its
    // attachments kept but unanswered, as behind a pulled cable or a stalled VPN.
    void pause();
    void resume();
    int pid() const;

private:
    std::filesystem::path folder_;
    LoopbackServer address_;
    bool running_ = false;
};

}  // namespace quivanel::fixtures
