// Opens and re-reads the supplier record set with the register's own reading statement and sets
// it, in the same run, against the bare fetch floor and against what a developer would otherwise
// pick: a QSqlQuery over Qt's Firebird driver (QIBASE) filling a cache of the same rows. Open, a
// full read, must stay within 1.1x of the floor, also with the program's connection gate (the read
// on a worker thread while the window waits); the exit status says whether it did. The re-read
// reads only what was written since the last read, here nothing: it is shown for comparison.
//
//   record_set_bench TEMPLATE.fdb [HOST/PORT PASSWORD]
//
// The floor reads the same ordered statement, so that the ratios measure the reading and caching,
// not the server's sort. Every reading replaces a cache that is already full.
#include "bench/bare_fetch.h"
#include "bench/bench_run.h"
#include "bench/supplier_rows.h"
#include "data/udm.h"
#include "platform/dataset/client_data_set.h"
#include "platform/dataset/provider.h"
#include "platform/firebird/connection.h"
#include "platform/widgets/waiting_call_gate.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

using namespace quivanel;

namespace {

constexpr int kRounds = 15;
constexpr double kLimit = 1.1;
bool overLimit = false;

using QtRow = std::vector<QVariant>;

// A QIBASE connection to the same database, removed from Qt's registry when done.
class QtFirebird {
public:
    QtFirebird(const char* name, const fb::ConnectionSettings& settings) : name_(QString::fromLatin1(name)) {
        QSqlDatabase db = QSqlDatabase::addDatabase("QIBASE", name_);
        if (!db.isValid()) throw std::runtime_error("Qt's QIBASE driver is not installed (libqt6sql6-ibase)");
        // The location as the layer writes it: "host/port:path" needs no separate host name.
        db.setDatabaseName(QString::fromStdString(settings.database));
        db.setUserName(QString::fromStdString(settings.userName));
        db.setPassword(QString::fromStdString(settings.password));
        if (!db.open()) throw std::runtime_error("QIBASE open: " + db.lastError().text().toStdString());
    }
    ~QtFirebird() {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    QtFirebird(const QtFirebird&) = delete;
    QtFirebird& operator=(const QtFirebird&) = delete;

    // The usual way: a forward-only query, each row's values copied into the cache.
    std::vector<QtRow> read(const char* select) const {
        QSqlQuery query(QSqlDatabase::database(name_, false));
        query.setForwardOnly(true);
        if (!query.exec(QString::fromLatin1(select)))
            throw std::runtime_error("QIBASE exec: " + query.lastError().text().toStdString());
        std::vector<QtRow> cache;
        const int n = query.record().count();
        while (query.next()) {
            QtRow row;
            row.reserve(n);
            for (int i = 0; i < n; ++i) row.push_back(query.value(i));
            cache.push_back(std::move(row));
        }
        // next() is false on a failed fetch as at the end; only the error tells them apart.
        if (query.lastError().isValid())
            throw std::runtime_error("QIBASE fetch: " + query.lastError().text().toStdString());
        return cache;
    }

private:
    QString name_;
};

void printRow(const char* what, double ms, double floor, bool limited) {
    const double ratio = ms / floor;
    const bool over = limited && ratio > kLimit;
    overLimit = overLimit || over;
    std::printf("  %-28s %9.2f ms %7.2fx%s\n", what, ms, ratio, over ? "  over the 1.1x limit" : "");
}

void compare(const char* label, const fb::ConnectionSettings& settings) {
    fb::Connection connection(settings);
    connection.open();
    bench::BareFetch bare(settings);
    QtFirebird qt(label, settings);
    ds::ClientDataSet suppliers(ds::Provider(connection, "FORNECED", "CODIGO"), data::fornecedorSelect());
    widgets::WaitingCallGate gate;
    fb::Connection gatedConnection(settings);
    gatedConnection.setGate(&gate);
    ds::ClientDataSet gatedSuppliers(ds::Provider(gatedConnection, "FORNECED", "CODIGO"), data::fornecedorSelect());
    gatedSuppliers.open();

    std::vector<bench::BareRow> floorCache = bare.read(data::fornecedorSelect().c_str());  // warms the page cache
    std::vector<QtRow> qtCache = qt.read(data::fornecedorSelect().c_str());
    suppliers.open();
    std::vector<double> floor, open, refresh, gatedOpen, qsql;
    for (int round = 0; round < kRounds; ++round) {
        floor.push_back(bench::millisecondsOf([&] {
            floorCache = bare.read(data::fornecedorSelect().c_str());
            return floorCache.size();
        }));
        suppliers.close();
        open.push_back(bench::millisecondsOf([&] {
            suppliers.open();
            return suppliers.recordCount();
        }));
        refresh.push_back(bench::millisecondsOf([&] {
            suppliers.refresh();
            return suppliers.recordCount();
        }));
        gatedSuppliers.close();
        gatedOpen.push_back(bench::millisecondsOf([&] {
            gatedSuppliers.open();
            return gatedSuppliers.recordCount();
        }));
        qsql.push_back(bench::millisecondsOf([&] {
            qtCache = qt.read(data::fornecedorSelect().c_str());
            return qtCache.size();
        }));
    }
    const double f = bench::median(floor);
    std::printf("%s: %d suppliers x 16 columns, median of %d rounds\n", label, bench::kSupplierRows, kRounds);
    printRow("bare C API (floor)", f, f, false);
    printRow("ClientDataSet open()", bench::median(open), f, true);
    printRow("open(), window's gate", bench::median(gatedOpen), f, true);
    printRow("refresh(), nothing written", bench::median(refresh), f, false);
    printRow("QSqlQuery over QIBASE", bench::median(qsql), f, false);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int result = bench::runOnSuppliers(argc, argv, compare);
    return result != 0 ? result : overLimit ? 1 : 0;
}
