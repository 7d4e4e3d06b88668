#pragma once
// Fresh databases for tests: a copy of the schema template made at build time, in a folder of its
// own that is removed afterwards. Embedded (a local file) unless the loopback server is asked for.
#include "platform/firebird/connection.h"

#include <filesystem>
#include <string>
#include <vector>

namespace quivanel::fixtures {

class TestDatabase {
public:
    TestDatabase();   // a new embedded database with the suite schema and no rows
    ~TestDatabase();  // removes the folder
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    const std::filesystem::path& file() const { return file_; }
    fb::ConnectionSettings embeddedSettings() const;

    // Runs statements separated by ";" and a line end, each committed by itself (setup and
    // changes "from another workstation" outside the code under test).
    void runSql(const std::string& sql) const;

    // "CODIGO=value" for every supplier, ordered by CODIGO ("<null>" for NULL).
    std::vector<std::string> storedByCode(const std::string& column) const;

private:
    std::filesystem::path folder_;
    std::filesystem::path file_;
};

// The loopback server of this test run (started by the test command), or nothing when the run
// has none.
struct LoopbackServer {
    std::string host;      // "127.0.0.1/PORT"
    std::string password;  // SYSDBA's, made for this run
    std::filesystem::path folder;
    static bool available();
    static LoopbackServer get();  // fails the test when unavailable
    // Settings reaching `file` through the server as SYSDBA.
    fb::ConnectionSettings settingsFor(const std::filesystem::path& file) const;
};

}  // namespace quivanel::fixtures
