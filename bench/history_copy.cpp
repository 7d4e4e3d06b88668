/*
 * Builds a copy of a benchmark's database with the history script run on it, and returns settings
 * that lead to it. A copy already on disk is taken as it stands, so later calls for the same size
 * only work out the settings. A new one is copied, trimmed if a smaller size is asked, and only
 * then given the script.
 */
#include "bench/history_copy.h"

#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace quivanel::bench {
namespace {

// The database file of `settings`, on this machine ("host/port:path" or a path).
fs::path fileOf(const fb::ConnectionSettings& settings) {
    // "localhost/3050:/tmp/a.fdb" gives "/tmp/a.fdb"; a text with no colon is already the path.
    const auto colon = settings.database.find(':');
    return colon == std::string::npos || colon == 0 ? settings.database : settings.database.substr(colon + 1);
}

}  // namespace

// The check of the exit status relies on -b, which makes isql stop at the first error and return a
// failure. Normal output is dropped, while errors still reach the terminal.
void installHistory(const fs::path& database) {
    const std::string command = "isql-fb -q -b -ch WIN1252 -i '" + std::string(QUIVANEL_HISTORY_SQL) + "' '" +
                                database.string() + "' >/dev/null";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("db/historico.sql did not install");
}

fb::ConnectionSettings withHistory(const fb::ConnectionSettings& settings, int suppliers) {
    const fs::path original = fileOf(settings);
    const fs::path copy = original.parent_path() / (suppliers == kSupplierRows
                                                        ? std::string("bench-historico.fdb")
                                                        : "bench-historico-" + std::to_string(suppliers) + ".fdb");
    if (!fs::exists(copy)) {
        fs::copy_file(original, copy);
        if (suppliers != kSupplierRows) {
            fb::ConnectionSettings embedded;
            embedded.database = copy.string();
            fb::Connection connection(embedded);
            // With 9999 rows and 1000 asked, first is 5000 - 500 = 4500 and the last is 5499.
            // Codes are compared as text, hence the padding to four digits.
            const int first = (kSupplierRows + 1) / 2 - suppliers / 2;
            char from[16], to[16];
            std::snprintf(from, sizeof from, "%04d", first);
            std::snprintf(to, sizeof to, "%04d", first + suppliers - 1);
            connection.executeDirect("delete from FORNECED where CODIGO not between ? and ?",
                                     {std::string(from), std::string(to)});
            // A pass over the table collects the deleted rows' versions, as the register's would
            // long have been; it also proves how many are left.
            fb::Transaction transaction = connection.startTransaction(fb::TransactionKind::ReadOnly);
            fb::Statement count(transaction, "select count(*) from FORNECED");
            count.execute();
            if (!count.fetch() || std::get<std::int64_t>(count.value(0)) != suppliers)
                throw std::runtime_error("the smaller register does not hold " + std::to_string(suppliers) + " suppliers");
            transaction.commit();
        }
        // The connection used for trimming has closed with its block, as the script needs the file
        // unattached.
        installHistory(copy);
    }
    fb::ConnectionSettings s = settings;
    // The original path is the tail of the database text, so cutting its length leaves the
    // "host/port:" prefix, or nothing for a plain path.
    s.database = settings.database.substr(0, settings.database.size() - original.string().size()) + copy.string();
    return s;
}

}  // namespace quivanel::bench
