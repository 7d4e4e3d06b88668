// Finding the duplicates of a full register as the duplicates list finds them (the keys of the
// 9999 suppliers read through the client layer and grouped by CNPJ and trade name, the rows of
// the grouped suppliers read again, their rows in the five tables counted, here none), against the
// floor of reading the whole register through the bare C API, in the same run. The register's
// CNPJs repeat every hundred codes, so every supplier is grouped: a hundred groups of about a
// hundred suppliers each, the most rows the list ever reads again.
//
//   duplicates_bench TEMPLATE.fdb [HOST/PORT PASSWORD]
#include "bench/bare_fetch.h"
#include "bench/bench_run.h"
#include "bench/supplier_rows.h"
#include "data/duplicate_suppliers.h"
#include "data/table_columns.h"
#include "window/duplicate_list.h"
#include "window/rules/duplicate_rules.h"

#include <chrono>
#include <cstdio>
#include <vector>

using namespace quivanel;

namespace {

constexpr int kRounds = 11;
// Finding must stay well under a second on a full register.
constexpr double kLimitMs = 500;
// The whole register, with the trade name as the five tables are matched.
const std::string kSelect = "select " + data::supplierColumnList() + ", upper(NOMEFANTASIA) from FORNECED order by CODIGO";

std::size_t groups = 0;

std::size_t find(fb::Connection& connection) {
    const window::DuplicateList list = window::findDuplicates(connection);
    groups = static_cast<std::size_t>(list.groups);
    return list.entries.size();
}

// The grouping alone, on the register read beforehand.
double groupingMs(fb::Connection& connection) {
    std::vector<window::SupplierFacts> facts;
    for (const data::ReadSupplier& s : data::readSuppliers(connection)) facts.push_back(s.facts);
    const auto start = std::chrono::steady_clock::now();
    window::findDuplicateGroups(facts);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

bool compare(const char* label, const fb::ConnectionSettings& settings) {
    fb::Connection connection(settings);
    connection.open();
    bench::BareFetch bare(settings);
    find(connection);  // warm the page cache for both
    std::vector<double> ours, floor, grouping;
    for (int round = 0; round < kRounds; ++round) {
        ours.push_back(bench::millisecondsOf([&] { return find(connection); }));
        grouping.push_back(groupingMs(connection));
        floor.push_back(bench::millisecondsOf([&] { return bare.read(kSelect.c_str()).size(); }));
    }
    const double o = bench::median(ours), f = bench::median(floor);
    const bool over = o > kLimitMs;
    std::printf("%-9s find duplicates among %d suppliers (%zu groups), median of %d: %.2f ms (grouping %.2f ms), "
                "floor %.2f ms, ratio %.3f%s\n",
                label, bench::kSupplierRows, groups, kRounds, o, bench::median(grouping), f, o / f,
                over ? "  over the 500 ms limit" : "");
    return !over;
}

}  // namespace

int main(int argc, char** argv) {
    bool withinLimit = true;
    const int status = bench::runOnSuppliers(argc, argv, [&](const char* label, const fb::ConnectionSettings& s) {
        withinLimit = compare(label, s) && withinLimit;
    });
    return status != 0 ? status : withinLimit ? 0 : 1;
}
