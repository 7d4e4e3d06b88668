// How soon another workstation's store shows on a window that only browses: two real windows
// (offscreen) on one database with the register's own tables (db/historico.sql, whose trigger
// posts the event of a change) at 9999 suppliers; one stores an edit, the other is watched until
// its record set holds the new value. Timed from before the store began, so the store itself is
// counted too. Embedded and over loopback. Fails when the median passes one second.
//
//   live_view_bench TEMPLATE.fdb [HOST/PORT PASSWORD]
#include "bench/bench_run.h"
#include "bench/bench_window.h"
#include "bench/history_copy.h"
#include "bench/supplier_rows.h"
#include "data/udm.h"
#include "platform/dataset/client_data_set.h"
#include "platform/firebird/connection.h"
#include "platform/widgets/reporting_application.h"
#include "tests/support/recording_message_service.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace quivanel;

namespace {

constexpr int kRounds = 15;
constexpr double kLimitMs = 1000;
bool overLimit = false;
widgets::RecordingMessageService* messages = nullptr;
const std::string kStoredCode = "5000";

// TEL of the stored supplier as `window`'s record set holds it.
std::string telShown(bench::BenchWindow& window) {
    ds::ClientDataSet& suppliers = window.dm.Fornecedor;
    const std::size_t code = *suppliers.fieldIndex("CODIGO"), tel = *suppliers.fieldIndex("TEL");
    for (const ds::Row& row : suppliers.rows())
        if (ds::displayText(row[code]) == kStoredCode) return ds::displayText(row[tel]);
    return {};
}

double storeAndWatch(bench::BenchWindow& storing, bench::BenchWindow& watching, const std::string& tel) {
    ds::ClientDataSet& suppliers = storing.dm.Fornecedor;
    if (!suppliers.locateKey(kStoredCode)) throw std::runtime_error("supplier " + kStoredCode + " not found");
    suppliers.edit();
    suppliers.fieldByName("TEL").setAsString(tel);
    const auto start = std::chrono::steady_clock::now();
    suppliers.post();
    auto elapsed = [&] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(); };
    while (telShown(watching) != tel) {
        if (elapsed() > 10 * kLimitMs) throw std::runtime_error("the store did not show on the other window");
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    const double ms = elapsed();
    if (!messages->recorded.empty()) throw std::runtime_error("the store showed: " + messages->recorded.front().text);
    return ms;
}

void measure(const char* label, const fb::ConnectionSettings& settings) {
    const fs::path folder = fs::temp_directory_path() / ("quivanel-live-bench-" + std::to_string(getpid()) + label);
    bench::BenchWindow storing(folder / "storing", settings, *messages), watching(folder / "watching", settings, *messages);
    storing.form.startHistory("01");  // as the sign-in does: the live view starts
    watching.form.startHistory("02");
    storeAndWatch(storing, watching, "(11) 0000-0000");  // everything prepared and read once
    std::vector<double> shown;
    for (int round = 1; round <= kRounds; ++round)
        shown.push_back(storeAndWatch(storing, watching, "(11) 4444-" + std::to_string(1000 + round)));
    const double median = bench::median(shown);
    overLimit = overLimit || median > kLimitMs;
    std::printf("%s: another workstation's store of an edit visible at %d suppliers, median of %d rounds: %.1f ms "
                "from before the store began%s\n",
                label, bench::kSupplierRows, kRounds, median,
                median > kLimitMs ? "  over the 1 s limit" : "");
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
            {
                fb::Connection connection(settings);
                bench::createIndexes(connection);
                // A CNPJ that passes its check digits, so that the store is not refused.
                connection.executeDirect("update FORNECED set CNPJ = '11222333000181' where CODIGO = ?", {kStoredCode});
            }
            std::string database = settings.database;
            if (database.starts_with(':')) database.erase(0, 1);
            bench::installHistory(database);
        }
        measure(label, settings);
    });
    application.setMessageService(nullptr);
    return result != 0 ? result : overLimit ? 1 : 0;
}
