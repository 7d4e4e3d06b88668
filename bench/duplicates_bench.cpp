// Finding the duplicates of a full register: the 9999 suppliers read through the client layer
// and grouped by CNPJ and trade name, against the floor of reading the same statement through
// the bare C API, in the same run. The register's CNPJs repeat every hundred codes, so the
// grouping works on a hundred groups of about a hundred suppliers each.
//
//   duplicates_bench TEMPLATE.fdb [HOST/PORT PASSWORD]
#include "bench/bare_fetch.h"
#include "bench/bench_run.h"
#include "bench/supplier_rows.h"
#include "data/duplicate_suppliers.h"
#include "data/table_columns.h"
#include "window/rules/duplicate_rules.h"

#include <chrono>
#include <cstdio>
#include <vector>

using namespace quivanel;

namespace {

constexpr int kRounds = 11;
// Finding must stay well under a second on a full register.
constexpr double kLimitMs = 500;
// What readSuppliers reads.
const std::string kSelect = "select " + data::supplierColumnList() + ", upper(NOMEFANTASIA) from FORNECED order by CODIGO";

std::size_t groups = 0;
double groupingMs = 0;  // of the last find

std::size_t find(fb::Connection& connection) {
    const std::vector<data::ReadSupplier> suppliers = data::readSuppliers(connection);
    const auto start = std::chrono::steady_clock::now();
    std::vector<window::SupplierFacts> facts;
    facts.reserve(suppliers.size());
    for (const data::ReadSupplier& s : suppliers) facts.push_back(s.facts);
    groups = window::findDuplicateGroups(facts).size();
    groupingMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return suppliers.size();
}

bool compare(const char* label, const fb::ConnectionSettings& settings) {
    fb::Connection connection(settings);
    connection.open();
    bench::BareFetch bare(settings);
    find(connection);  // warm the page cache for both
    std::vector<double> ours, floor, grouping;
    for (int round = 0; round < kRounds; ++round) {
        ours.push_back(bench::millisecondsOf([&] { return find(connection); }));
        grouping.push_back(groupingMs);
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
