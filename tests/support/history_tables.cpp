/*
 * Builds an isql command line for a script in the source tree and runs it twice against a
 * database, failing the current test on a bad exit status or any output.
 */
#include "tests/support/history_tables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace quivanel::fixtures {

namespace {

void runTwice(const std::string& script, const std::filesystem::path& database, const std::string& server,
              const std::string& password) {
    // ASSERT leaves only this function, so a caller's test goes on unless it checks for the
    // failure itself.
    const char* source = std::getenv("QUIVANEL_SOURCE_DIR");
    ASSERT_NE(source, nullptr) << "QUIVANEL_SOURCE_DIR is not set (run the tests through ctest)";
    const std::filesystem::path output = database.parent_path() / "historico.log";
    // With server "localhost/3050" the target becomes "localhost/3050:" and the path; without one
    // it is the bare path, opened by the embedded engine.
    const std::string target = server.empty() ? database.string() : server + ":" + database.string();
    const std::string command = "isql-fb -q -b -ch WIN1252 " +
                                (server.empty() ? std::string() : "-user SYSDBA -password '" + password + "' ") +
                                "-i '" + std::string(source) + "/" + script + "' '" + target + "' > '" +
                                output.string() + "' 2>&1";
    for (int run = 1; run <= 2; ++run) {
        // The shell truncates the log on each run, so what is read next belongs to this run alone,
        // error output included.
        const int status = std::system(command.c_str());
        std::ifstream in(output);
        const std::string said((std::istreambuf_iterator<char>(in)), {});
        ASSERT_EQ(status, 0) << "run " << run << " of " << script << ": " << said;
        ASSERT_EQ(said, "") << "run " << run << " of " << script;
    }
}

}  // namespace

void installHistoryTables(const std::filesystem::path& database, const std::string& server,
                          const std::string& password) {
    runTwice("db/historico.sql", database, server, password);
}

void installHistoryTablesVersion1(const std::filesystem::path& database) {
    runTwice("tests/support/sql/historico-versao-1.sql", database, {}, {});
}

}  // namespace quivanel::fixtures
