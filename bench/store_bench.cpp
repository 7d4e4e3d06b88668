// Storing an edited supplier and inserting a new one through the real window (offscreen) at 9999
// suppliers with db/indexes.sql, against their one-row physical floor measured in the same run:
// the same database work done directly with prepared statements, that is the checks (for the
// insert, the new-code query first) in one read-only transaction, the write and its commit, and a
// read of the one row written. Embedded and over loopback. Also shows what starting each kind of
// transaction costs. Fails when a store or an insert costs more than twice its floor.
//
//   store_bench TEMPLATE.fdb [HOST/PORT PASSWORD]
#include "bench/bench_run.h"
#include "bench/bench_window.h"
#include "bench/store_floor.h"
#include "bench/supplier_rows.h"
#include "data/udm.h"
#include "platform/firebird/connection.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "platform/text/casing.h"
#include "platform/widgets/reporting_application.h"
#include "tests/support/recording_message_service.h"
#include "window/rules/cnpj_rules.h"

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
constexpr double kLimit = 2.0;
// Set by printRow when a row exceeds its limit and never reset, so one slow row in the embedded or
// loopback run is enough for main to return 1.
bool overLimit = false;
// Points at the recording service that lives in main, set before any run starts; what the window
// would show to a user is collected there instead.
widgets::RecordingMessageService* messages = nullptr;

// The supplier stored again and again, with a CNPJ that passes its check digits.
const std::string kStoredCode = "5000";
const std::string kStoredCnpj = "11222333000181";
// Descending order puts the highest code in the first row, from which floorInsert derives the next
// one.
constexpr const char* kNewCodeSql = "Select Codigo From FORNECED ORDER BY CODIGO DESC";

// A different number for each n, as the window's inserts and the floor's must not meet as
// duplicates: n = 1 gives 200000070001 and n = 101 gives 200007070001 before the check digits are
// added.
std::string cnpjFor(int n) {
    char twelve[16];
    std::snprintf(twelve, sizeof twelve, "%08d0001", 20000000 + n * 7);
    return bench::withCheckDigits(twelve);
}

// The floor of an insert, in the order the work depends on: the new code and the duplicate checks
// in one read-only transaction, then the write and its commit, then a read of the written row in a
// transaction started after that commit.
void floorInsert(fb::Connection& connection, int n) {
    const std::string name = "Novo Fornecedor " + std::to_string(n);
    std::string code;
    {
        fb::Transaction transaction = connection.startTransaction(fb::TransactionKind::ReadOnly);
        fb::Statement codes(transaction, kNewCodeSql);
        codes.execute();
        if (!codes.fetch()) throw std::runtime_error("no supplier");
        // Codes are text padded with zeros to four digits: after "9989" comes "9990", after "0041"
        // comes "0042". The buffer holds seven characters and the terminator.
        char next[8];
        std::snprintf(next, sizeof next, "%04lld", static_cast<long long>(std::stoll(std::string(codes.text(0))) + 1));
        code = next;
        // Fetches the remaining codes too, so that the floor carries the whole result of the query
        // and not just its first row.
        while (codes.fetch()) {
        }
        fb::Statement cnpj(transaction, window::cnpjUniquenessSql(cnpjFor(n)));
        bench::fetchAll(cnpj);
        fb::Statement same(transaction, bench::kSameTradeNameSql);
        bench::fetchAll(same, {text::upperAscii(name)});
        transaction.commit();
    }
    {
        fb::Transaction transaction = connection.startTransaction();
        fb::Statement insert(transaction, "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA, CNPJ) values (?, ?, ?, ?)");
        insert.execute({code, name, name, cnpjFor(n)});
        transaction.commit();
    }
    {
        fb::Transaction transaction = connection.startTransaction(fb::TransactionKind::ReadOnly);
        fb::Statement row(transaction, bench::oneRowSql());
        bench::fetchAll(row, {code});
        transaction.commit();
    }
    connection.executeDirect("delete from FORNECED where CODIGO = ?", {code});  // not timed
}

// A message means that the window had something to tell the user, so the time taken may not be
// that of a completed operation; the run ends instead of reporting it.
void requireNoMessage(const char* what) {
    if (messages->recorded.empty()) return;
    throw std::runtime_error(std::string(what) + " showed: " + messages->recorded.front().text);
}

// Only a ratio strictly above the limit counts: 4.1 ms on a floor of 2.0 ms is 2.05x and fails,
// 4.0 ms is 2.00x and passes.
void printRow(const char* what, double ms, double floor) {
    const double ratio = ms / floor;
    const bool over = ratio > kLimit;
    overLimit = overLimit || over;
    std::printf("  %-34s %8.2f ms   floor %7.2f ms   %5.2fx%s\n", what, ms, floor, ratio,
                over ? "  over the 2x limit" : "");
}

void transactionStarts(const char* label, const fb::ConnectionSettings& settings) {
    fb::Connection connection(settings);
    connection.open();
    std::printf("%s: starting and committing an empty transaction, median of 9 x 200\n", label);
    const std::pair<const char*, fb::TransactionKind> kinds[] = {{"read-write read committed", fb::TransactionKind::ReadWrite},
                                                                 {"read-only read committed", fb::TransactionKind::ReadOnly},
                                                                 {"read-only snapshot", fb::TransactionKind::Snapshot}};
    for (auto [name, kind] : kinds) {
        std::vector<double> rounds;
        // One start and commit is too short to time well alone, so each round times 200 and
        // divides by 200; the median then drops the odd slow round.
        for (int round = 0; round < 9; ++round)
            rounds.push_back(bench::elapsedMs([&, kind = kind] {
                                 for (int i = 0; i < 200; ++i) connection.startTransaction(kind).commit();
                             }) /
                             200);
        std::printf("  %-34s %8.3f ms\n", name, bench::median(rounds));
    }
}

void compare(const char* label, const fb::ConnectionSettings& settings) {
    fb::Connection floor(settings);
    // Done before the window is built, so that its record set starts without these suppliers.
    // Codes compare as text, which for four digits is also their numeric order.
    floor.executeDirect("delete from FORNECED where CODIGO >= '9990'");  // room for the new codes
    floor.executeDirect("update FORNECED set CNPJ = ? where CODIGO = ?", {kStoredCnpj, kStoredCode});
    transactionStarts(label, settings);

    const fs::path folder = fs::temp_directory_path() / ("quivanel-store-bench-" + std::to_string(getpid()) + label);
    bench::BenchWindow window(folder, settings, *messages);
    ds::ClientDataSet& suppliers = window.dm.Fornecedor;

    // Only post() is timed; finding the row and filling the field come before the clock starts.
    auto store = [&](const std::string& tel) {
        if (!suppliers.locateKey(kStoredCode)) throw std::runtime_error("supplier " + kStoredCode + " not found");
        suppliers.edit();
        suppliers.fieldByName("TEL").setAsString(tel);
        const double ms = bench::elapsedMs([&] { suppliers.post(); });
        requireNoMessage("the store");
        return ms;
    };
    // Unlike in the store, the clock also covers insert() and the fields, because the new code is
    // already there once insert() returns and finding it is part of the cost.
    auto insert = [&](int n) {
        const std::string name = "Novo Fornecedor " + std::to_string(n);
        ds::Value code;
        const double ms = bench::elapsedMs([&] {
            suppliers.insert();
            code = suppliers.fieldByName("CODIGO").value();
            suppliers.fieldByName("NOME").setAsString(name);
            suppliers.fieldByName("NOMEFANTASIA").setAsString(name);
            suppliers.fieldByName("CNPJ").setAsString(cnpjFor(n));
            suppliers.post();
        });
        requireNoMessage("the insert");
        // Moves to the new row first, since remove() acts on the current one. Taking it out again
        // keeps the register the same size for each round.
        if (!suppliers.locateKey(code)) throw std::runtime_error("the new supplier is not in the record set");
        suppliers.remove();  // not timed
        requireNoMessage("the delete");
        return ms;
    };

    // Everything prepared and read once before the timing.
    store("(11) 0000-0000");
    bench::floorStore(floor, kStoredCode, kStoredCnpj, "(11) 0000-0000");
    insert(0);
    floorInsert(floor, 0);
    std::vector<double> stores, storeFloors, inserts, insertFloors;
    // Window and floor take turns within each round, so that a slow spell of the machine weighs on
    // both medians.
    for (int round = 1; round <= kRounds; ++round) {
        // The number changes each round, and the floor adds a "9" to it, so both write a new value
        // to the same supplier: "(11) 4444-1001", then "(11) 4444-10019".
        const std::string tel = "(11) 4444-" + std::to_string(1000 + round);
        stores.push_back(store(tel));
        storeFloors.push_back(bench::elapsedMs([&] { bench::floorStore(floor, kStoredCode, kStoredCnpj, tel + "9"); }));
        inserts.push_back(insert(round));
        // Offset by 100 to keep the floor's names and CNPJs (101 to 115) apart from the window's
        // (1 to 15).
        insertFloors.push_back(bench::elapsedMs([&] { floorInsert(floor, round + 100); }));
    }
    // Codes 9990 to 9999 were removed at the start, hence the 10; any other count means that an
    // inserted supplier stayed behind or another one was lost.
    if (suppliers.recordCount() != bench::kSupplierRows - 10)
        throw std::runtime_error("the record set holds " + std::to_string(suppliers.recordCount()) + " suppliers");
    std::printf("%s: %zu suppliers, db/indexes.sql, the window offscreen, median of %d rounds\n", label,
                suppliers.recordCount(), kRounds);
    printRow("store an edit", bench::median(stores), bench::median(storeFloors));
    printRow("insert (new code + store)", bench::median(inserts), bench::median(insertFloors));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before the application is constructed, which is when Qt picks its platform; a
    // value already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt gets to see only the program name; the benchmark's own arguments go to runOnSuppliers
    // untouched.
    int qtArgc = 1;
    widgets::ReportingApplication application(qtArgc, argv);
    widgets::RecordingMessageService recording;
    application.setMessageService(&recording);
    messages = &recording;
    const int result = bench::runOnSuppliers(argc, argv, [](const char* label, const fb::ConnectionSettings& settings) {
        {
            fb::Connection connection(settings);
            // The indexes are created in the embedded run only, on a connection that is closed
            // again before compare opens its own.
            if (std::string(label) == "embedded") bench::createIndexes(connection);
        }
        compare(label, settings);
    });
    // The recorder is destroyed before the application, being declared after it, so it is detached
    // first.
    application.setMessageService(nullptr);
    return result != 0 ? result : overLimit ? 1 : 0;
}
