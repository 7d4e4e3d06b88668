/*
 * Gives each test a private copy of the template database and finds the loopback server of the
 * run; both are located through environment variables. The constructor makes the folder and then
 * the copy, and runSql() and storedByCode() each open a short-lived connection of their own on
 * that copy. A test declares its TestDatabase before its own connections, so that these close
 * before the destructor removes the folder.
 */
#include "tests/support/test_database.h"

#include "platform/dataset/field.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>

namespace quivanel::fixtures {
namespace fs = std::filesystem;

namespace {

// Unset and empty read alike; a std::string must not be built from the null pointer getenv gives
// for an unset name.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

fs::path makeTempFolder() {
    std::string pattern = (fs::temp_directory_path() / "quivanel-test-XXXXXX").string();
    // mkdtemp writes the name it chose over the six X's, so pattern holds the real folder
    // afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

std::map<std::string, std::string> readEnvFile(const fs::path& file) {
    std::map<std::string, std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        auto eq = line.find('=');
        // Splits at the first "=", so a value may contain more of them: "A=b=c" gives A and "b=c".
        // Lines without one are skipped.
        if (eq != std::string::npos) out[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return out;
}

}  // namespace

TestDatabase::TestDatabase() : folder_(makeTempFolder()), file_(folder_ / "test.fdb") {
    const std::string templ = env("QUIVANEL_DB_TEMPLATE");
    if (templ.empty()) throw std::runtime_error("QUIVANEL_DB_TEMPLATE is not set (run the tests through ctest)");
    fs::copy_file(templ, file_);
    // copy_file also copies the permissions, so a read-only template would otherwise give a
    // database that cannot be written.
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
}

TestDatabase::~TestDatabase() {
    std::error_code ec;
    // The error_code overload reports a failure without throwing, as a destructor must not throw.
    fs::remove_all(folder_, ec);
}

fb::ConnectionSettings TestDatabase::embeddedSettings() const {
    fb::ConnectionSettings s;
    s.database = file_.string();
    return s;
}

void TestDatabase::runSql(const std::string& sql) const {
    // In this process, through the same embedded engine as the code under test: a second
    // process could not open the file while the test holds it.
    fb::Connection connection(embeddedSettings());
    std::size_t begin = 0;
    while (begin < sql.size()) {
        std::size_t end = sql.find(";\n", begin);
        if (end == std::string::npos) end = sql.size();
        std::string statement = sql.substr(begin, end - begin);
        // The last statement may end in ";" without a line end, which the search does not find:
        // "a;\nb;" yields "a" and then "b;", trimmed here to "b".
        while (!statement.empty() && (statement.back() == ';' || std::isspace(static_cast<unsigned char>(statement.back()))))
            statement.pop_back();
        if (statement.find_first_not_of(" \t\r\n") != std::string::npos) connection.executeDirect(statement);
        // Skips the two characters of the separator. After the last statement this lands beyond
        // the end and stops the loop.
        begin = end + 2;
    }
}

std::vector<std::string> TestDatabase::storedByCode(const std::string& column) const {
    std::vector<std::string> out;
    fb::Connection reader(embeddedSettings());
    fb::Transaction t = reader.startTransaction();
    fb::Statement s(t, "select CODIGO, " + column + " from FORNECED order by CODIGO");
    s.execute();
    while (s.fetch()) out.push_back(std::string(s.text(0)) + "=" + (s.isNull(1) ? "<null>" : ds::displayText(s.value(1))));
    return out;
}

bool LoopbackServer::available() {
    const std::string dir = env("QUIVANEL_SERVER_DIR");
    return !dir.empty() && fs::exists(fs::path(dir) / "server.env");
}

LoopbackServer LoopbackServer::get() {
    if (!available()) throw std::runtime_error("the loopback server of the test run is not running");
    const fs::path dir = env("QUIVANEL_SERVER_DIR");
    auto values = readEnvFile(dir / "server.env");
    return LoopbackServer{values["QUIVANEL_SERVER_HOST"], values["QUIVANEL_SERVER_PASSWORD"], dir};
}

fb::ConnectionSettings LoopbackServer::settingsFor(const fs::path& file) const {
    fb::ConnectionSettings s;
    s.database = host + ":" + file.string();
    s.userName = "SYSDBA";
    s.password = password;
    return s;
}

}  // namespace quivanel::fixtures
