/*
 * Runs a Firebird server process in a temporary folder, using a shell script for the first launch
 * and the orderly stop, and signals to pause, resume or kill it. The folder carries the state
 * between calls: server.env gives the host and password, and the pid file names the process to
 * signal. A paused server still counts as running, so start() does nothing for it.
 */
#include "tests/faults/private_server.h"

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>
#include <thread>

#include "platform/firebird/connection.h"
#include "platform/firebird/error.h"

namespace quivanel::fixtures {
namespace fs = std::filesystem;

namespace {

std::string script() {
    const char* source = std::getenv("QUIVANEL_SOURCE_DIR");
    if (!source) throw std::runtime_error("QUIVANEL_SOURCE_DIR is not set (run the tests through ctest)");
    return std::string(source) + "/tests/support/loopback-server.sh";
}

void run(const std::string& command) {
    if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

// Splits at the first '=', so "A=b=c" gives "b=c" under "A". Lines without '=' are skipped, and a
// file that cannot be opened gives an empty map.
std::map<std::string, std::string> readEnvFile(const fs::path& file) {
    std::map<std::string, std::string> values;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (const auto eq = line.find('='); eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
    return values;
}

}  // namespace

PrivateServer::PrivateServer() {
    std::string pattern = (fs::temp_directory_path() / "quivanel-server-XXXXXX").string();
    // mkdtemp writes the folder's final name over the X's, so it needs a mutable string.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    run(script() + " start " + folder_.string() + " >/dev/null");
    auto values = readEnvFile(folder_ / "server.env");
    address_ = {values["QUIVANEL_SERVER_HOST"], values["QUIVANEL_SERVER_PASSWORD"], folder_};
    running_ = true;
}

PrivateServer::~PrivateServer() {
    try {
        resume();
        stop();
    } catch (...) {
    }
    std::error_code ec;
    fs::remove_all(folder_, ec);
}

int PrivateServer::pid() const {
    std::ifstream in(folder_ / "pid");
    int pid = 0;
    in >> pid;
    return pid;
}

void PrivateServer::pause() {
    if (::kill(pid(), SIGSTOP) != 0) throw std::runtime_error("could not stop the server process");
}

void PrivateServer::resume() {
    if (running_) ::kill(pid(), SIGCONT);
}

void PrivateServer::kill() {
    ::kill(pid(), SIGKILL);
    // Signal 0 delivers nothing and only tests whether the process exists. The wait lasts at most
    // 5 s.
    for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
         ::kill(pid(), 0) == 0 && std::chrono::steady_clock::now() < deadline;)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    running_ = false;
}

void PrivateServer::stop() {
    // A process halted by SIGSTOP cannot shut down in an orderly way until it is continued.
    resume();
    run(script() + " stop " + folder_.string());
    running_ = false;
}

void PrivateServer::start() {
    if (running_) return;
    // As the start script launches it, on the configuration it left in the folder.
    const std::string dir = folder_.string();
    // The trailing & makes the shell return at once, so success here does not mean the server is
    // up; the probe below finds that out.
    run("cd " + dir + " && FIREBIRD=" + dir + " FIREBIRD_LOCK=" + dir +
        "/lock setsid /usr/sbin/firebird </dev/null >>" + dir + "/server.log 2>&1 & echo $! > " + dir + "/pid");
    fb::Connection probe(address_.settingsFor(folder_ / "quivanel.fdb"));
    // Tries every 50 ms; once 10 s have passed, the last attachment error goes to the caller.
    for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);;) {
        try {
            probe.open();
            running_ = true;
            return;
        } catch (const fb::Error&) {
            if (std::chrono::steady_clock::now() > deadline) throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
}

}  // namespace quivanel::fixtures
