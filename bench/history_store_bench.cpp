// Storing an edited supplier through the real window (offscreen) at 9999 suppliers with
// db/indexes.sql, on a database with the register's own tables (db/historico.sql: the trigger on
// FORNECED writes the history of every store) against the same database without them, the rounds
// taken in turn on each. Embedded and over loopback. Fails when a store with the history costs
// more than 1.3 times one without.
//
//   history_store_bench TEMPLATE.fdb [HOST/PORT PASSWORD]
#include "bench/bench_run.h"
#include "bench/bench_window.h"
#include "bench/history_copy.h"
#include "bench/supplier_rows.h"
#include "data/udm.h"
#include "platform/firebird/connection.h"
#include "platform/widgets/reporting_application.h"
#include "tests/support/recording_message_service.h"

#include <chrono>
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

constexpr int kRounds = 15;
constexpr double kLimit = 1.3;
bool overLimit = false;
widgets::RecordingMessageService* messages = nullptr;
const std::string kStoredCode = "5000";

double storeOnce(bench::BenchWindow& window, const std::string& tel) {
    ds::ClientDataSet& suppliers = window.dm.Fornecedor;
    if (!suppliers.locateKey(kStoredCode)) throw std::runtime_error("supplier " + kStoredCode + " not found");
    suppliers.edit();
    suppliers.fieldByName("TEL").setAsString(tel);
    const auto start = std::chrono::steady_clock::now();
    suppliers.post();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!messages->recorded.empty()) throw std::runtime_error("the store showed: " + messages->recorded.front().text);
    return ms;
}

void compare(const char* label, const fb::ConnectionSettings& settings) {
    const fb::ConnectionSettings history = bench::withHistory(settings);
    const fs::path folder = fs::temp_directory_path() / ("quivanel-history-bench-" + std::to_string(getpid()) + label);
    bench::BenchWindow plain(folder / "plain", settings, *messages), recorded(folder / "history", history, *messages);
    recorded.form.startHistory("01");  // as the sign-in does: the triggers record the user
    if (recorded.form.historyVersion() == 0 || plain.form.historyVersion() != 0)
        throw std::runtime_error("the history's tables are not where they should be");

    storeOnce(plain, "(11) 0000-0000");  // everything prepared and read once before the timing
    storeOnce(recorded, "(11) 0000-0000");
    std::vector<double> without, with;
    for (int round = 1; round <= kRounds; ++round) {
        const std::string tel = "(11) 4444-" + std::to_string(1000 + round);
        without.push_back(storeOnce(plain, tel));
        with.push_back(storeOnce(recorded, tel));
    }
    const double ratio = bench::median(with) / bench::median(without);
    overLimit = overLimit || ratio > kLimit;
    std::printf("%s: store an edit at %d suppliers, db/indexes.sql, median of %d rounds: without the history "
                "%.2f ms, with it %.2f ms, %.2fx%s\n",
                label, bench::kSupplierRows, kRounds, bench::median(without), bench::median(with), ratio,
                ratio > kLimit ? "  over the 1.3x limit" : "");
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
    const int result = bench::runOnSuppliers(argc, argv, [](const char* label, const fb::ConnectionSettings& settings) {
        if (std::string(label) == "embedded") {
            fb::Connection connection(settings);
            bench::createIndexes(connection);
            // A CNPJ that passes its check digits, so that the store is not refused.
            connection.executeDirect("update FORNECED set CNPJ = '11222333000181' where CODIGO = ?", {kStoredCode});
        }
        compare(label, settings);
    });
    application.setMessageService(nullptr);
    return result != 0 ? result : overLimit ? 1 : 0;
}
