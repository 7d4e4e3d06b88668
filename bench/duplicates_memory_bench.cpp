// The memory the duplicates list takes on a large register: the window signed in over 100,000
// suppliers (one in a hundred sharing its CNPJ with another), then the list found on its
// connection. Prints the peak resident size while finding against the size signed in, and, for
// comparison, the peak while holding a whole copy of the register as read for a merge. Fails when
// the list's peak passes 1.2 times the size signed in.
//
//   duplicates_memory_bench TEMPLATE.fdb [HOST/PORT PASSWORD]
//
// QUIVANEL_BENCH_MEMORY_SUPPLIERS (100000 unless set) is the register's size, at most 1,679,616
// (four letters or digits a code). Embedded only; a server given is not used.
#include "bench/bench_window.h"
#include "bench/supplier_rows.h"
#include "data/duplicate_suppliers.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "platform/widgets/reporting_application.h"
#include "window/duplicate_list.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace quivanel;

namespace {

constexpr double kGoal = 1.2;

// Kilobytes of a line of /proc/self/status ("VmRSS", "VmHWM").
long statusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
    throw std::runtime_error("no " + field + " in /proc/self/status");
}

// From here on the peak is measured afresh.
void resetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    if (!clear) throw std::runtime_error("cannot reset the peak resident size");
}

// "0001"... with the digits first, then letters, four places.
std::string codeOf(int n) {
    const char* places = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string code(4, '0');
    for (int i = 3; i >= 0; --i, n /= 36) code[i] = places[n % 36];
    return code;
}

void fill(fb::Connection& connection, int count) {
    fb::Transaction transaction = connection.startTransaction();
    fb::Statement insert(transaction, "insert into FORNECED values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    char cnpj[16];
    for (int i = 1; i <= count; ++i) {
        const std::string n = codeOf(i);
        std::snprintf(cnpj, sizeof cnpj, "%08d0001", 10000000 + (i % 100 == 0 ? i - 1 : i) * 7);
        insert.execute({n, "DISTRIBUIDORA FARMAC\xCAUTICA LTDA " + n, "Insumos Farma " + n,
                        "Rua das Ac\xE1" "cias, " + std::to_string(100 + i % 900), i % 3 ? fb::Value{"Sala 2"} : fb::Null{},
                        "01310-100", "S\xE3o Paulo", "SP", "(11) 3333-" + n, "(11) 3333-9" + n.substr(1),
                        "contato" + n + "@insumosfarma.com.br", "www.insumosfarma.com.br", bench::withCheckDigits(cnpj),
                        "123.456.789.110", "9876543", std::int64_t{30 + i % 60}});
    }
    transaction.commit();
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

    const fs::path folder = fs::temp_directory_path() / ("quivanel-memory-bench-" + std::to_string(getpid()));
    int result = 0;
    try {
        const char* set = std::getenv("QUIVANEL_BENCH_MEMORY_SUPPLIERS");
        const int count = set ? std::atoi(set) : 100000;
        if (count < 1 || count >= 36 * 36 * 36 * 36) throw std::runtime_error("QUIVANEL_BENCH_MEMORY_SUPPLIERS out of range");
        fs::create_directories(folder);
        const fs::path file = folder / "bench.fdb";
        fs::copy_file(argv[1], file);
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        fb::ConnectionSettings settings;
        settings.database = file.string();
        {
            fb::Connection connection(settings);
            fill(connection, count);
        }
        bench::BenchWindow window(folder / "window", settings, messages);
        if (window.dm.Fornecedor.recordCount() != static_cast<std::size_t>(count))
            throw std::runtime_error("the record set does not hold the register");
        const double signedIn = statusKb("VmRSS") / 1024.0;

        resetPeak();
        std::size_t grouped = 0;
        {
            const window::DuplicateList list = window::findDuplicates(window.dm.SQLConnection1);
            grouped = list.entries.size();
        }
        const double listPeak = statusKb("VmHWM") / 1024.0;

        resetPeak();
        {
            const std::vector<data::ReadSupplier> whole = data::readSuppliers(window.dm.SQLConnection1);
            if (whole.size() != static_cast<std::size_t>(count)) throw std::runtime_error("the copy is short");
        }
        const double copyPeak = statusKb("VmHWM") / 1024.0;

        const bool over = listPeak > kGoal * signedIn;
        std::printf("%d suppliers, embedded: signed in %.0f MB; finding the duplicates (%zu suppliers grouped) peaks "
                    "at %.0f MB, %.2fx (goal <= %.1fx%s); holding a whole copy of the register peaks at %.0f MB, "
                    "%.2fx\n",
                    count, signedIn, grouped, listPeak, listPeak / signedIn, kGoal, over ? ", MISSED" : "", copyPeak,
                    copyPeak / signedIn);
        result = over ? 1 : 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "duplicates_memory_bench: %s\n", e.what());
        result = 1;
    }
    application.setMessageService(nullptr);
    fs::remove_all(folder);
    return result;
}
