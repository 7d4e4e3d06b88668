// Reads all 16 columns of 9999 suppliers through the client layer and through the bare C API, in the
// same run, and prints the medians and their ratio: the layer must stay close to the floor.
//
//   fetch_bench TEMPLATE.fdb [HOST/PORT PASSWORD]
//
// TEMPLATE.fdb is the schema database the build makes (build/test-template.fdb). With a server,
// the same rows are read again over the network as SYSDBA.
#include "bench/bare_fetch.h"
#include "bench/bench_run.h"
#include "bench/supplier_rows.h"
#include "data/table_columns.h"
#include "platform/firebird/connection.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace quivanel;

namespace {

constexpr int kRounds = 9;
const std::string kSelect = "select " + data::supplierColumnList() + " from FORNECED";

using Row = std::vector<fb::Value>;

std::size_t readThroughLayer(fb::Connection& connection) {
    std::vector<Row> cache;
    fb::Transaction transaction = connection.startTransaction();
    fb::Statement statement(transaction, kSelect);
    const auto& columns = statement.columns();
    statement.execute();
    while (statement.fetch()) {
        Row row;
        row.reserve(columns.size());
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (statement.isNull(i)) row.emplace_back(fb::Null{});
            else if (columns[i].type == fb::ColumnType::Text) row.emplace_back(std::string(statement.text(i)));
            else row.push_back(statement.value(i));
        }
        cache.push_back(std::move(row));
    }
    transaction.commit();
    return cache.size();
}

void compare(const char* label, const fb::ConnectionSettings& settings) {
    fb::Connection connection(settings);
    connection.open();
    bench::BareFetch bare(settings);
    std::vector<double> layer, floor;
    readThroughLayer(connection);  // warm the page cache for both
    for (int round = 0; round < kRounds; ++round) {
        layer.push_back(bench::millisecondsOf([&] { return readThroughLayer(connection); }));
        floor.push_back(bench::millisecondsOf([&] { return bare.read(kSelect.c_str()).size(); }));
    }
    const double l = bench::median(layer), f = bench::median(floor);
    std::printf("%-9s %d rows x 16 columns, median of %d: layer %.2f ms, bare C API %.2f ms, ratio %.3f\n", label,
                bench::kSupplierRows, kRounds, l, f, l / f);
}

}  // namespace

int main(int argc, char** argv) { return bench::runOnSuppliers(argc, argv, compare); }
