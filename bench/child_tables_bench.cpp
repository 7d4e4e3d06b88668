// The cost of a trade name with the five tables that record suppliers by trade name (NFISCAL,
// COMPRAS, ESTLOTE, MOVEST, COMPEDID) at a pharmacy's size: 9999 suppliers and, at scale 1,
// 1,000,000 MOVEST rows, 200,000 NFISCAL and 100,000 in each of the others, a few suppliers owning
// most of them. Through the real window (offscreen) on the embedded engine, each against its floor
// in the same run:
//
// - a rename of a supplier with few rows and of the one with most, against the UPDATEs of exactly
//   the rows that carry the name (and the supplier's own row), by index, in one transaction, and
//   against those UPDATEs with what a store must do besides (its checks, a read of the row
//   written); the same again with a tenth of the rows, where the ratio must stay the same;
// - "Formatar Nomes" with no trade name changing and with one in ten changing, each against the
//   batch's own database work (format_batch_run.h), and the second against the first;
// - finding the duplicates against a bare read of the suppliers plus the counts' floor: the rows
//   of each grouped supplier's name counted by index.
//
// Without db/indexes.sql a rename and the duplicates list are measured once, for comparison: each
// reads the five tables whole. The program exits 1 when a ratio misses its goal.
//
//   child_tables_bench TEMPLATE.fdb [HOST/PORT PASSWORD]
//
// QUIVANEL_BENCH_CHILD_SCALE (1 unless set) scales the five tables, for a quicker run. The server
// given (as run-benchmarks.sh does) is not used.
#include "bench/bare_fetch.h"
#include "bench/bench_run.h"
#include "bench/child_rows.h"
#include "bench/bench_window.h"
#include "bench/supplier_rows.h"
#include "data/trade_name_tables.h"
#include "data/table_columns.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "platform/text/casing.h"
#include "platform/widgets/reporting_application.h"
#include "window/duplicate_list.h"
#include "window/rules/cnpj_rules.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace quivanel;

namespace {

constexpr double kGoal = 2.0;
constexpr int kFewRowsRank = 9000;
bool missed = false;
widgets::RecordingMessageService* messages = nullptr;

fb::ConnectionSettings on(const fs::path& file) {
    fb::ConnectionSettings settings;
    settings.database = file.string();
    return settings;
}

double scaleFromEnvironment() {
    const char* set = std::getenv("QUIVANEL_BENCH_CHILD_SCALE");
    const double scale = set ? std::atof(set) : 1.0;
    if (!(scale > 0)) throw std::runtime_error("QUIVANEL_BENCH_CHILD_SCALE must be a number above 0");
    return scale;
}

void requireNoMessage(const char* what) {
    if (messages->recorded.empty()) return;
    throw std::runtime_error(std::string(what) + " showed: " + messages->recorded.front().text);
}

// "1.23x (goal <= 2.0x)", noting a goal missed.
std::string against(double ratio, double goal) {
    const bool miss = ratio > goal;
    missed = missed || miss;
    char text[64];
    std::snprintf(text, sizeof text, "%.2fx (goal <= %.1fx%s)", ratio, goal, miss ? ", MISSED" : "");
    return text;
}

fs::path copyOf(const fs::path& file, const std::string& name) {
    const fs::path copy = file.parent_path() / (name + ".fdb");
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
    return copy;
}

std::int64_t rowsUnder(fb::Connection& connection, const std::string& name) {
    std::int64_t rows = 0;
    fb::Transaction transaction = connection.startTransaction(fb::TransactionKind::ReadOnly);
    for (const data::PropagationTable& t : data::kPropagationTables) {
        fb::Statement count(transaction, std::string("select count(*) from ") + t.table +
                                             " where upper(FORNECEDOR) = upper(?)");
        count.execute({name});
        count.fetch();
        rows += std::get<std::int64_t>(count.value(0));
    }
    transaction.commit();
    return rows;
}

struct Ratio {
    double ms, floor;
};

struct Rename {
    double ms, updates, store;  // the window's, the UPDATEs' alone, the whole store's floor
};

// The UPDATEs of the rows under `from` and of the supplier's own row, in one transaction.
void floorUpdates(fb::Connection& connection, const std::string& code, const std::string& from, const std::string& to) {
    fb::Transaction transaction = connection.startTransaction();
    for (const data::PropagationTable& t : data::kPropagationTables) {
        fb::Statement carry(transaction,
                            std::string("update ") + t.table + " set FORNECEDOR = ? where upper(FORNECEDOR) = upper(?)");
        carry.execute({to, text::upperAscii(from)});
    }
    fb::Statement own(transaction, "update FORNECED set NOMEFANTASIA = ? where CODIGO = ?");
    own.execute({to, code});
    transaction.commit();
}

// What a store that renames must do at the least: its checks in a read-only transaction, the
// UPDATEs and their commit, and a read of the one row written.
void floorStore(fb::Connection& connection, const bench::BatchSupplier& supplier, const std::string& from,
                const std::string& to) {
    auto readAll = [](fb::Statement& statement, const fb::Params& params) {
        statement.execute(params);
        while (statement.fetch()) {
        }
    };
    {
        fb::Transaction transaction = connection.startTransaction(fb::TransactionKind::ReadOnly);
        fb::Statement cnpj(transaction, window::cnpjUniquenessSql(supplier.cnpj));
        readAll(cnpj, {});
        fb::Statement same(transaction, "select CODIGO from FORNECED where upper(NOMEFANTASIA) = upper(?)");
        readAll(same, {text::upperAscii(to)});
        transaction.commit();
    }
    floorUpdates(connection, supplier.code, from, to);
    fb::Transaction transaction = connection.startTransaction(fb::TransactionKind::ReadOnly);
    fb::Statement row(transaction, "select " + data::supplierColumnList() + " from FORNECED where CODIGO = ?");
    readAll(row, {supplier.code});
    transaction.commit();
}

// The supplier renamed through the window, then back and forth by the floors, `rounds` times.
Rename renames(bench::BenchWindow& window, fb::Connection& floor, const bench::BatchSupplier& supplier, int rounds) {
    ds::ClientDataSet& suppliers = window.dm.Fornecedor;
    const std::string& code = supplier.code;
    const std::string a = supplier.nomeFantasia, b = "Farma Sul " + code;
    std::vector<double> ours, updates, stores;
    for (int round = 0; round < rounds; ++round) {
        suppliers.refresh();  // the floors' renames, read before the next one
        if (!suppliers.locateKey(code)) throw std::runtime_error("supplier " + code + " not found");
        suppliers.edit();
        suppliers.fieldByName("NOMEFANTASIA").setAsString(b);
        ours.push_back(bench::elapsedMs([&] { suppliers.post(); }));
        requireNoMessage("the rename");
        stores.push_back(bench::elapsedMs([&] { floorStore(floor, supplier, b, a); }));
        updates.push_back(bench::elapsedMs([&] { floorUpdates(floor, code, a, b); }));
        updates.push_back(bench::elapsedMs([&] { floorUpdates(floor, code, b, a); }));
    }
    return {bench::median(ours), bench::median(updates), bench::median(stores)};
}

void printRename(const char* what, std::int64_t rows, const Rename& r, bool withGoal) {
    std::printf("  rename, %-10s %7lld rows: %8.2f ms; floor: the UPDATEs %8.2f ms, %s; a store with them %8.2f ms, %s\n",
                what, static_cast<long long>(rows), r.ms, r.updates,
                withGoal ? against(r.ms / r.updates, kGoal).c_str() : "-", r.store,
                withGoal ? against(r.ms / r.store, kGoal).c_str() : "-");
}

// The rows of each name counted by index, or without the index one pass over each table.
std::vector<std::int64_t> countsFloor(fb::Connection& connection, const std::vector<std::string>& names, bool indexed) {
    std::vector<std::int64_t> rows;
    fb::Transaction transaction = connection.startTransaction(fb::TransactionKind::ReadOnly);
    for (const data::PropagationTable& t : data::kPropagationTables) {
        if (indexed) {
            fb::Statement count(transaction,
                                std::string("select count(*) from ") + t.table + " where upper(FORNECEDOR) = ?");
            for (const std::string& name : names) {
                count.execute({name});
                count.fetch();
                rows.push_back(std::get<std::int64_t>(count.value(0)));
            }
        } else {
            fb::Statement pass(transaction, std::string("select upper(FORNECEDOR), count(*) from ") + t.table +
                                                " where FORNECEDOR is not null group by 1");
            pass.execute();
            while (pass.fetch()) {
            }
        }
    }
    transaction.commit();
    return rows;
}

void duplicates(const fb::ConnectionSettings& settings, bool indexed, int rounds) {
    fb::Connection connection(settings);
    connection.open();
    bench::BareFetch bare(settings);
    const std::string select = "select " + data::supplierColumnList() + " from FORNECED order by CODIGO";
    window::DuplicateList list = window::findDuplicates(connection);  // warms the page cache
    std::set<std::string> distinct;
    for (const window::DuplicateEntry& e : list.entries) distinct.insert(list.supplierOf(e).tradeNameUpper);
    const std::vector<std::string> names(distinct.begin(), distinct.end());
    if (indexed) {
        // The list must count what the floor counts.
        const std::vector<std::int64_t> expected = countsFloor(connection, names, true);
        for (const window::DuplicateEntry& e : list.entries) {
            const auto at = std::find(names.begin(), names.end(), list.supplierOf(e).tradeNameUpper) - names.begin();
            for (std::size_t t = 0; t < e.rows.size(); ++t)
                if (e.rows[t] != expected[t * names.size() + at])
                    throw std::runtime_error("the list counts other rows than the floor");
        }
    }
    std::vector<double> ours, reads, counts;
    for (int round = 0; round < rounds; ++round) {
        ours.push_back(bench::elapsedMs([&] { list = window::findDuplicates(connection); }));
        reads.push_back(bench::elapsedMs([&] { bare.read(select.c_str()); }));
        counts.push_back(bench::elapsedMs([&] { countsFloor(connection, names, indexed); }));
    }
    const double o = bench::median(ours), r = bench::median(reads), c = bench::median(counts);
    std::printf("  find duplicates (%zu suppliers in %d groups): %8.2f ms, bare read %.2f ms + counts %.2f ms, %s\n",
                list.entries.size(), list.groups, o, r, c, indexed ? against(o / (r + c), kGoal).c_str() : "");
}

// A few suppliers that share a CNPJ or, in other letters, a trade name with another, as registers
// that grew over the years hold them.
void addDuplicates(fb::Connection& connection, const std::vector<bench::BatchSupplier>& suppliers) {
    for (std::size_t i = 499; i + 2 < suppliers.size(); i += 500) {
        connection.executeDirect("update FORNECED set CNPJ = ? where CODIGO = ?", {suppliers[i].cnpj, suppliers[i + 1].code});
        connection.executeDirect("update FORNECED set NOMEFANTASIA = ? where CODIGO = ?",
                                 {text::upperAscii(suppliers[i].nomeFantasia), suppliers[i + 2].code});
    }
}

void batches(const fs::path& base, std::vector<bench::BatchSupplier> suppliers) {
    const fs::path folder = base.parent_path();
    auto measure = [&](const char* name) {
        const double batch = bench::secondsOfTheBatch(folder / (std::string(name) + "-window"),
                                                      on(copyOf(base, std::string(name) + "-batch")), *messages);
        messages->recorded.clear();
        const double floor = bench::secondsOfTheFloor(on(copyOf(base, std::string(name) + "-floor")), suppliers);
        return Ratio{batch, floor};
    };
    const Ratio none = measure("none-renamed");
    {
        fb::Connection connection(on(base));
        // One in ten of every size, so they carry about a tenth of the rows: ranks 5, 15, 25...
        for (int rank = 5; rank <= static_cast<int>(suppliers.size()); rank += 10) {
            bench::BatchSupplier& s = suppliers.at(std::stoi(bench::codeOfRank(rank)) - 1);
            s.tradeNameBefore = text::upperAscii(s.nomeFantasia);
            connection.executeDirect("update FORNECED set NOMEFANTASIA = ? where CODIGO = ?", {s.tradeNameBefore, s.code});
        }
    }
    const Ratio tenth = measure("tenth-renamed");
    std::printf("  \"Formatar Nomes\", no trade name changing: %7.2f s, floor %7.2f s, %.2fx\n", none.ms, none.floor,
                none.ms / none.floor);
    std::printf("  \"Formatar Nomes\", one in ten changing:    %7.2f s, floor %7.2f s, %.2fx\n", tenth.ms, tenth.floor,
                tenth.ms / tenth.floor);
    std::printf("  \"Formatar Nomes\", one in ten against none: %s\n", against(tenth.ms / none.ms, kGoal).c_str());
}

// One size of the five tables: the database filled, measured without the indexes when asked, then
// with them. Gives the ratio of the rename of few rows.
double measureAt(const fs::path& templateFile, const fs::path& folder, double scale, bool full) {
    const bench::ChildTableSizes sizes = bench::childTableSizes(scale);
    std::printf("9999 suppliers; NFISCAL %lld, COMPRAS %lld, ESTLOTE %lld, MOVEST %lld, COMPEDID %lld rows\n",
                static_cast<long long>(sizes[0]), static_cast<long long>(sizes[1]), static_cast<long long>(sizes[2]),
                static_cast<long long>(sizes[3]), static_cast<long long>(sizes[4]));
    std::fflush(stdout);
    fs::create_directories(folder);
    const fs::path base = folder / "base.fdb";
    fs::copy_file(templateFile, base);
    fs::permissions(base, fs::perms::owner_read | fs::perms::owner_write);
    const std::vector<bench::BatchSupplier> suppliers = bench::registerSuppliers();
    {
        fb::Connection connection(on(base));
        bench::fillRegister(connection, suppliers);
        bench::fillChildTables(connection, suppliers, sizes);
    }
    const bench::BatchSupplier& few = suppliers.at(std::stoi(bench::codeOfRank(kFewRowsRank)) - 1);
    const bench::BatchSupplier& many = suppliers.at(std::stoi(bench::codeOfRank(1)) - 1);

    auto renamesOn = [&](const fs::path& file, int fewRounds, int manyRounds, bool withGoal) {
        fb::Connection floor(on(file));
        floor.open();
        const std::int64_t fewRows = rowsUnder(floor, few.nomeFantasia);
        const std::int64_t manyRows = rowsUnder(floor, many.nomeFantasia);
        bench::BenchWindow window(folder / "window", on(file), *messages);
        const Rename fewRenamed = renames(window, floor, few, fewRounds);
        printRename("few rows,", fewRows, fewRenamed, withGoal);
        printRename("most rows,", manyRows, renames(window, floor, many, manyRounds), withGoal);
        std::fflush(stdout);
        return fewRenamed.ms / fewRenamed.store;
    };

    if (full) {
        std::printf(" without db/indexes.sql (as before it had the five tables' indexes), once each:\n");
        const fs::path bare = copyOf(base, "without-indexes");
        renamesOn(bare, 1, 1, false);
        {
            fb::Connection connection(on(bare));
            addDuplicates(connection, suppliers);
        }
        duplicates(on(bare), false, 1);
    }
    {
        fb::Connection connection(on(base));
        bench::createIndexes(connection);
    }
    std::printf(" with db/indexes.sql, medians of 15 renames of few rows, 5 of most:\n");
    const fs::path renamed = copyOf(base, "with-indexes");
    const double fewRatio = renamesOn(renamed, 15, 5, true);
    if (full) {
        {
            fb::Connection connection(on(renamed));
            addDuplicates(connection, suppliers);
        }
        duplicates(on(renamed), true, 7);
        batches(base, suppliers);
    }
    std::fflush(stdout);
    fs::remove_all(folder);
    return fewRatio;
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
    widgets::RecordingMessageService recording;
    application.setMessageService(&recording);
    messages = &recording;

    const fs::path folder = fs::temp_directory_path() / ("quivanel-child-bench-" + std::to_string(getpid()));
    int result = 0;
    try {
        const double scale = scaleFromEnvironment();
        std::printf("The five tables at scale %g, embedded, the window offscreen%s\n", scale,
                    argc == 4 ? " (the server given is not used)" : "");
        const double atSize = measureAt(argv[1], folder / "full", scale, true);
        const double atTenth = measureAt(argv[1], folder / "tenth", scale / 10, false);
        std::printf("rename of few rows against a store with its UPDATEs, at full size against at a tenth of the rows: %s\n",
                    against(std::max(atSize, atTenth) / std::min(atSize, atTenth), 1.5).c_str());
        result = missed ? 1 : 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "child_tables_bench: %s\n", e.what());
        result = 1;
    }
    application.setMessageService(nullptr);
    fs::remove_all(folder);
    return result;
}
