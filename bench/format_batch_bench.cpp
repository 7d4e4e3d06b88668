// "Formatar Nomes" through the real window (offscreen) over 1000 and 9999 suppliers on an embedded
// database, against the floor measured in the same run: the batch's own database work done
// directly on a connection, in transactions of the batch's bound, per supplier a savepoint, the
// CNPJ and trade-name checks and the update of the two names. Both with and without the optional
// indexes of db/indexes.sql. Fails when the 9999-supplier batch costs more than 4 times its floor.
// Then the 9999-supplier batch with the indexes on a database with the register's own tables
// (db/historico.sql), whose trigger writes the history of every supplier stored: fails when it
// takes more than 5 s.
//
//   format_batch_bench TEMPLATE.fdb [HOST/PORT PASSWORD]
//
// TEMPLATE.fdb is the schema database the build makes (build/test-template.fdb). The batch is
// measured on the embedded engine only; a server given (as run-benchmarks.sh does) is not used.
#include "bench/format_batch_run.h"
#include "bench/history_copy.h"
#include "bench/supplier_rows.h"
#include "platform/firebird/connection.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "platform/widgets/reporting_application.h"
#include "tests/support/recording_message_service.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace quivanel;

namespace {

// The 9999-supplier batch against its floor. With the indexes most of the difference is the
// statements prepared again for every supplier, which the floor prepares once a transaction.
constexpr double kLimit = 4.0;
constexpr double kHistoryLimitSeconds = 5.0;

// Corporate names typed in capitals, trade names already in the register's form (so no trade
// name is carried into the other tables), a valid CNPJ each.
std::vector<bench::BatchSupplier> suppliers(int count) {
    std::vector<bench::BatchSupplier> out;
    char buffer[16];
    for (int i = 1; i <= count; ++i) {
        std::snprintf(buffer, sizeof buffer, "%04d", i);
        const std::string n = buffer;
        std::snprintf(buffer, sizeof buffer, "%08d0001", 10000000 + i * 7);
        out.push_back({n, "DROGARIA FARMAC\xCAUTICA DO POVO " + n, "Insumos Farma " + n,
                       bench::withCheckDigits(buffer), ""});
    }
    return out;
}

void fill(fb::Connection& connection, const std::vector<bench::BatchSupplier>& rows) {
    fb::Transaction transaction = connection.startTransaction();
    fb::Statement insert(transaction,
                         "insert into FORNECED values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const bench::BatchSupplier& s : rows)
        insert.execute({s.code, s.nome, s.nomeFantasia, "Rua das Ac\xE1" "cias, 100", "Centro", "01310-100",
                        "S\xE3o Paulo", "SP", "(11) 3333-" + s.code, fb::Null{}, "contato" + s.code + "@insumos.com.br",
                        "www.insumos.com.br", s.cnpj, "123.456.789.110", fb::Null{}, std::int64_t{30}});
    transaction.commit();
}

// A private copy of the template with the suppliers, and the optional indexes and history's tables
// when asked.
fs::path prepareDatabase(const fs::path& templateFile, const fs::path& folder, const std::vector<bench::BatchSupplier>& rows,
                         bool indexes, bool history = false) {
    fs::create_directories(folder);
    const fs::path file = folder / "bench.fdb";
    fs::copy_file(templateFile, file);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    fb::ConnectionSettings settings;
    settings.database = file.string();
    {
        fb::Connection connection(settings);
        fill(connection, rows);
        if (indexes) bench::createIndexes(connection);
    }
    if (history) bench::installHistory(file);  // as support installs them (the file is not attached now)
    return file;
}

struct Result {
    double batch, floor;
};

Result measure(const fs::path& templateFile, const fs::path& folder, int count, bool indexes,
               widgets::RecordingMessageService& messages) {
    const std::vector<bench::BatchSupplier> rows = suppliers(count);
    const std::string name = std::to_string(count) + (indexes ? "-indexed" : "-bare");
    auto on = [](const fs::path& file) {
        fb::ConnectionSettings settings;
        settings.database = file.string();
        return settings;
    };
    const double batch = bench::secondsOfTheBatch(
        folder / (name + "-batch"), on(prepareDatabase(templateFile, folder / (name + "-batch"), rows, indexes)),
        messages);
    const double floor =
        bench::secondsOfTheFloor(on(prepareDatabase(templateFile, folder / (name + "-floor"), rows, indexes)), rows);
    std::printf("%4d suppliers, %-15s batch %7.2f s (%.2f ms each), floor %7.2f s (%.2f ms each), ratio %.2f\n",
                count, indexes ? "with indexes:" : "without indexes:", batch, 1000 * batch / count, floor,
                1000 * floor / count, batch / floor);
    std::fflush(stdout);
    return {batch, floor};
}

// The changes the history holds.
std::int64_t historyChanges(const fs::path& file) {
    fb::ConnectionSettings settings;
    settings.database = file.string();
    fb::Connection connection(settings);
    fb::Transaction transaction = connection.startTransaction(fb::TransactionKind::ReadOnly);
    fb::Statement count(transaction, "select count(*) from QUIVANEL_HIST_FORNECED where OPERACAO = 'A'");
    count.execute();
    return count.fetch() ? std::get<std::int64_t>(count.value(0)) : 0;
}

bool withinTheHistorysLimit(const fs::path& templateFile, const fs::path& folder,
                            widgets::RecordingMessageService& messages) {
    const std::vector<bench::BatchSupplier> rows = suppliers(9999);
    const fs::path file = prepareDatabase(templateFile, folder / "9999-history", rows, true, true);
    fb::ConnectionSettings settings;
    settings.database = file.string();
    const double seconds = bench::secondsOfTheBatch(folder / "9999-history", settings, messages);
    const std::int64_t changes = historyChanges(file);
    std::printf("9999 suppliers, with indexes and the history: batch %7.2f s (%.2f ms each), %lld changes "
                "recorded, limit %.0f s\n",
                seconds, 1000 * seconds / 9999, static_cast<long long>(changes), kHistoryLimitSeconds);
    std::fflush(stdout);
    if (changes != 9999) std::fprintf(stderr, "format_batch_bench: the history holds %lld changes, not 9999\n",
                                      static_cast<long long>(changes));
    return seconds <= kHistoryLimitSeconds && changes == 9999;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s TEMPLATE.fdb [HOST/PORT PASSWORD]\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    widgets::ReportingApplication application(qtArgc, argv);
    widgets::RecordingMessageService messages;
    application.setMessageService(&messages);

    const fs::path folder = fs::temp_directory_path() / ("quivanel-format-bench-" + std::to_string(getpid()));
    int result = 0;
    try {
        std::printf("\"Formatar Nomes\" on the embedded engine, through the window offscreen%s\n",
                    argc == 4 ? " (the server given is not used)" : "");
        for (int count : {1000, 9999}) {
            const Result bare = measure(argv[1], folder, count, false, messages);
            const Result indexed = measure(argv[1], folder, count, true, messages);
            std::printf("%4d suppliers, the indexes buy: batch %.2fx faster, floor %.2fx faster\n", count,
                        bare.batch / indexed.batch, bare.floor / indexed.floor);
            std::fflush(stdout);
            if (count == 9999)
                for (const Result& r : {bare, indexed})
                    if (r.batch > kLimit * r.floor) {
                        std::fprintf(stderr, "format_batch_bench: the batch costs %.2f times its floor (limit %.1f)\n",
                                     r.batch / r.floor, kLimit);
                        result = 1;
                    }
        }
        if (!withinTheHistorysLimit(argv[1], folder, messages)) result = 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "format_batch_bench: %s\n", e.what());
        result = 1;
    }
    application.setMessageService(nullptr);
    fs::remove_all(folder);
    return result;
}
