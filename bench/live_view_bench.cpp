// How soon another workstation's committed change shows on a window that only browses: a real
// window (offscreen) on a database with the register's own tables (db/historico.sql at its
// version, whose trigger posts the event of a change and writes the history the record set
// re-reads by) at 9999 suppliers, signed in as the program signs in. Another attachment, set up as
// a workstation's, updates a supplier and commits; the time runs from the commit's return until
// the window's record set holds the new value. The other workstation is a bare attachment rather
// than a second window in this process, whose own store and re-read would hold the one window
// thread the watched window needs. Embedded and over loopback. Fails when the median passes one
// second, or when a re-read of the watched window was not one of only what the history lists.
//
//   live_view_bench TEMPLATE.fdb [HOST/PORT PASSWORD]
#include "bench/bench_run.h"
#include "bench/bench_window.h"
#include "bench/history_copy.h"
#include "bench/supplier_rows.h"
#include "data/history_schema.h"
#include "data/supplier_change_log.h"
#include "data/udm.h"
#include "platform/dataset/client_data_set.h"
#include "platform/firebird/connection.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "platform/trace/trace.h"
#include "platform/widgets/reporting_application.h"
#include "tests/support/recording_message_service.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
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

// Counts the supplier record set's re-reads by how they read, from the record set's trace.
class RereadCount final : public trace::Sink {
public:
    bool enabled(trace::Layer layer) const noexcept override { return layer == trace::Layer::RecordSet; }
    void write(trace::Layer, std::string_view line) noexcept override {
        if (!line.starts_with("re-read FORNECED")) return;
        ++(line.find("only the rows its change log lists") != std::string_view::npos ? listed : other);
    }
    int listed = 0, other = 0;
};

// TEL of the stored supplier as `window`'s record set holds it.
std::string telShown(bench::BenchWindow& window) {
    ds::ClientDataSet& suppliers = window.dm.Fornecedor;
    const std::size_t code = *suppliers.fieldIndex("CODIGO"), tel = *suppliers.fieldIndex("TEL");
    for (const ds::Row& row : suppliers.rows())
        if (ds::displayText(row[code]) == kStoredCode) return ds::displayText(row[tel]);
    return {};
}

// Milliseconds from the other workstation's commit to the new TEL in the watched record set.
double commitAndWatch(fb::Connection& other, bench::BenchWindow& watching, const std::string& tel) {
    {
        fb::Transaction transaction = other.startTransaction();
        fb::Statement update(transaction, "update FORNECED set TEL = ? where CODIGO = ?");
        update.execute({tel, kStoredCode});
        transaction.commit();
    }
    const auto committed = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - committed).count();
    };
    while (telShown(watching) != tel) {
        if (elapsed() > 10 * kLimitMs) throw std::runtime_error("the change did not show on the window");
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    const double ms = elapsed();
    if (!messages->recorded.empty()) throw std::runtime_error("the window showed: " + messages->recorded.front().text);
    return ms;
}

void measure(const char* label, const fb::ConnectionSettings& settings) {
    const fs::path folder = fs::temp_directory_path() / ("quivanel-live-bench-" + std::to_string(getpid()) + label);
    bench::BenchWindow watching(folder / "watching", settings, *messages);
    watching.form.startHistory("01");  // as the sign-in does: the live view starts, the change log is on
    if (watching.form.historyVersion() < data::kChangeLogVersion)
        throw std::runtime_error("the register's own tables are not at the version of the change log");
    fb::Connection other(settings);
    data::setHistorySession(other, "OUTRA", "02");

    RereadCount rereads;
    trace::install(&rereads);
    commitAndWatch(other, watching, "(11) 0000-0000");  // everything prepared and read once
    std::vector<double> shown;
    for (int round = 1; round <= kRounds; ++round)
        shown.push_back(commitAndWatch(other, watching, "(11) 4444-" + std::to_string(1000 + round)));
    trace::install(nullptr);
    if (rereads.other != 0 || rereads.listed == 0)
        throw std::runtime_error(std::to_string(rereads.other) + " of the window's re-reads did not read by the history");
    const double median = bench::median(shown);
    overLimit = overLimit || median > kLimitMs;
    std::printf("%s: another workstation's committed change visible at %d suppliers, median of %d rounds: %.1f ms "
                "from its commit (max %.1f ms; %d re-reads, each of only what the history lists)%s\n",
                label, bench::kSupplierRows, kRounds, median, *std::max_element(shown.begin(), shown.end()),
                rereads.listed, median > kLimitMs ? "  over the 1 s limit" : "");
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
