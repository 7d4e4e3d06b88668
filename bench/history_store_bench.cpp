// Storing an edited supplier through the real window (offscreen) with db/indexes.sql, on databases
// with the register's own tables (db/historico.sql: the trigger on FORNECED writes the history of
// every store, and the record set re-reads only the suppliers the history lists), the window
// signed in as the program signs in. Two comparisons, the rounds taken in turn:
// - at 9999 suppliers, against the same database without the tables (the re-read then passes
//   over FORNECED); fails when a store with the history costs more than 1.3 times one without;
// - at 9999 and at 1,000 suppliers, each against its one-row floor measured on the same database
//   (the checks, the update and its commit with the triggers firing, a read of the one row): the
//   cost of a store no longer grows with the register. Fails when either is over 1.3 times.
// Embedded and over loopback. With QT_LOGGING_RULES="quivanel.*=true" the program's trace tells
// what each statement of a store took.
//
//   history_store_bench TEMPLATE.fdb [HOST/PORT PASSWORD]
#include "bench/bench_run.h"
#include "bench/bench_window.h"
#include "bench/history_copy.h"
#include "bench/store_floor.h"
#include "bench/supplier_rows.h"
#include "data/history_schema.h"
#include "data/supplier_change_log.h"
#include "data/udm.h"
#include "platform/firebird/connection.h"
#include "platform/widgets/reporting_application.h"
#include "platform/widgets/trace_categories.h"
#include "tests/support/recording_message_service.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace quivanel;

namespace {

constexpr int kRounds = 31;
constexpr double kLimit = 1.3;
constexpr int kSmallerRegister = 1000;
bool overLimit = false;
widgets::RecordingMessageService* messages = nullptr;
const std::string kStoredCode = "5000";
const std::string kStoredCnpj = "11222333000181";  // passes its check digits, so that the store is not refused

double storeOnce(bench::BenchWindow& window, const std::string& tel) {
    ds::ClientDataSet& suppliers = window.dm.Fornecedor;
    if (!suppliers.locateKey(kStoredCode)) throw std::runtime_error("supplier " + kStoredCode + " not found");
    suppliers.edit();
    suppliers.fieldByName("TEL").setAsString(tel);
    const double ms = bench::elapsedMs([&] { suppliers.post(); });
    if (!messages->recorded.empty()) throw std::runtime_error("the store showed: " + messages->recorded.front().text);
    return ms;
}

// A window on a database with the tables and, beside it, a connection that does the floor's work
// on the same database, its history session set as the window's is.
struct WithTables {
    WithTables(const fs::path& folder, const fb::ConnectionSettings& settings, int suppliers)
        : suppliers(suppliers), window(folder, settings, *messages), floor(settings) {
        window.form.startHistory("01");  // as the sign-in does: the triggers record the user, the change log is on
        if (window.form.historyVersion() < data::kChangeLogVersion)
            throw std::runtime_error("the register's own tables are not at the version of the change log");
        if (window.dm.Fornecedor.recordCount() != static_cast<std::size_t>(suppliers))
            throw std::runtime_error("the record set holds " + std::to_string(window.dm.Fornecedor.recordCount()) +
                                     " suppliers");
        data::setHistorySession(floor, window.form.UsuarioAtual, "02");
    }

    // A store timed, then its floor; the floor's write read by the window untimed, so that the
    // next store edits the row as it stands.
    void round(const std::string& tel) {
        stores.push_back(storeOnce(window, tel));
        floors.push_back(bench::elapsedMs([&] { bench::floorStore(floor, kStoredCode, kStoredCnpj, tel + "9"); }));
        window.dm.Fornecedor.refresh();
    }

    double ratio() const { return bench::median(stores) / bench::median(floors); }

    int suppliers;
    bench::BenchWindow window;
    fb::Connection floor;
    std::vector<double> stores, floors;
};

void compare(const char* label, const fb::ConnectionSettings& settings) {
    const fb::ConnectionSettings history = bench::withHistory(settings);
    const fb::ConnectionSettings smaller = bench::withHistory(settings, kSmallerRegister);
    const fs::path folder = fs::temp_directory_path() / ("quivanel-history-bench-" + std::to_string(getpid()) + label);
    bench::BenchWindow plain(folder / "plain", settings, *messages);
    plain.form.startHistory("01");
    if (plain.form.historyVersion() != 0) throw std::runtime_error("the register's own tables are where none should be");
    WithTables full(folder / "history", history, bench::kSupplierRows), small(folder / "smaller", smaller, kSmallerRegister);

    // Everything prepared and read once before the timing.
    storeOnce(plain, "(11) 0000-0000");
    full.round("(11) 0000-0000");
    small.round("(11) 0000-0000");
    full.stores.clear(), full.floors.clear(), small.stores.clear(), small.floors.clear();
    std::vector<double> without;
    for (int round = 1; round <= kRounds; ++round) {
        const std::string tel = "(11) 4444-" + std::to_string(1000 + round);
        without.push_back(storeOnce(plain, tel));
        full.round(tel);
        small.round(tel);
    }
    const double withHistory = bench::median(full.stores), ratio = withHistory / bench::median(without);
    overLimit = overLimit || ratio > kLimit;
    std::printf("%s: store an edit at %d suppliers, db/indexes.sql, median of %d rounds: without the history "
                "%.2f ms, with it %.2f ms, %.2fx%s\n",
                label, bench::kSupplierRows, kRounds, bench::median(without), withHistory, ratio,
                ratio > kLimit ? "  over the 1.3x limit" : "");
    std::printf("%s: with the history, store an edit against its one-row floor (checks, update and commit, the one "
                "row read):\n", label);
    for (const WithTables* run : {&full, &small}) {
        const double floorRatio = run->ratio();
        overLimit = overLimit || floorRatio > kLimit;
        std::printf("  %5d suppliers  %6.2f ms   floor %6.2f ms   %5.2fx%s\n", run->suppliers,
                    bench::median(run->stores), bench::median(run->floors), floorRatio,
                    floorRatio > kLimit ? "  over the 1.3x limit" : "");
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    widgets::ReportingApplication application(qtArgc, argv);
    widgets::RecordingMessageService recording;
    application.setMessageService(&recording);
    messages = &recording;
    widgets::installTrace();  // QT_LOGGING_RULES="quivanel.*=true" shows where a store's time goes
    const int result = bench::runOnSuppliers(argc, argv, [](const char* label, const fb::ConnectionSettings& settings) {
        if (std::string(label) == "embedded") {
            fb::Connection connection(settings);
            bench::createIndexes(connection);
            connection.executeDirect("update FORNECED set CNPJ = ? where CODIGO = ?", {kStoredCnpj, kStoredCode});
        }
        compare(label, settings);
    });
    application.setMessageService(nullptr);
    return result != 0 ? result : overLimit ? 1 : 0;
}
