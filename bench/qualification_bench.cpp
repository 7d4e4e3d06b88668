// Opening the qualification list over a full register: 9999 suppliers with 3 documents each read
// through the client layer and qualified, against the floor of reading the same rows through the
// bare C API in the same run; and the report of all of them written as a PDF. Embedded and over
// loopback. Fails when the list costs more than twice its floor or the PDF takes 10 s or more.
//
//   qualification_bench TEMPLATE.fdb [HOST/PORT PASSWORD]
#include "bench/bare_fetch.h"
#include "bench/bench_run.h"
#include "bench/history_copy.h"
#include "bench/supplier_rows.h"
#include "data/qualification_list.h"
#include "window/qualification_report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace quivanel;

namespace {

constexpr int kRounds = 9;
constexpr double kRatioLimit = 2.0, kReportLimitMs = 10000;
const data::Date kToday{2026, 12, 19};
bool withinLimits = true;

// Three documents a supplier, their expiries spread over the months around today.
void addDocuments(const fb::ConnectionSettings& settings) {
    fb::Connection connection(settings);
    if (data::documentCount(connection, "0001") > 0) return;
    for (const char* type : {"AFE", "Licen\xE7" "a Sanit\xE1ria", "Certificado de Boas Pr\xE1ticas"})
        connection.executeDirect(
            "insert into QUIVANEL_DOC_FORNECEDOR (CODIGO, TIPO, NUMERO, EMISSAO, VALIDADE, OBSERVACAO) "
            "select CODIGO, ?, 'N. ' || CODIGO || '/2026', date '2026-01-01' + mod(cast(CODIGO as integer), 300), "
            "date '2026-10-01' + mod(cast(CODIGO as integer) * 7, 500), 'renovar com 60 dias' from FORNECED",
            {std::string(type)});
}

// What qualificationList reads, the dates as the bare floor reads text.
constexpr const char* kSuppliers = "select CODIGO, NOME, NOMEFANTASIA, CNPJ from FORNECED";
constexpr const char* kDocuments =
    "select ID, CODIGO, TIPO, NUMERO, cast(EMISSAO as varchar(10)), cast(VALIDADE as varchar(10)), OBSERVACAO, "
    "ARQUIVO_NOME from QUIVANEL_DOC_FORNECEDOR where EXCLUIDO is null order by CODIGO, TIPO, VALIDADE, ID";
constexpr const char* kRequired = "select TIPO from QUIVANEL_DOC_EXIGIDO order by TIPO";

void compare(const char* label, const fb::ConnectionSettings& plain) {
    const fb::ConnectionSettings settings = bench::withHistory(plain);
    addDocuments(settings);
    fb::Connection connection(settings);
    connection.open();
    bench::BareFetch bare(settings);
    std::vector<data::QualifiedSupplier> list = data::qualificationList(connection, kToday);  // warms both
    std::vector<double> ours, floor;
    for (int round = 0; round < kRounds; ++round) {
        ours.push_back(bench::millisecondsOf([&] {
            list = data::qualificationList(connection, kToday);
            return list.size();
        }));
        floor.push_back(bench::millisecondsOf([&] {
            const std::size_t suppliers = bare.read(kSuppliers).size();
            bare.read(kDocuments);
            bare.read(kRequired);
            return suppliers;
        }));
    }
    const double o = bench::median(ours), f = bench::median(floor);
    const bool listOver = o > kRatioLimit * f;
    std::printf("%-9s qualification list of %d suppliers, 3 documents each, median of %d: %.2f ms, floor %.2f ms, "
                "ratio %.3f%s\n",
                label, bench::kSupplierRows, kRounds, o, f, o / f, listOver ? "  over the 2x limit" : "");

    const QString file = QDir::tempPath() + "/quivanel-qualificacao-bench.pdf";
    const auto start = std::chrono::steady_clock::now();
    const bool written = window::writeQualificationReport(file, {"Farm\xE1" "cia de Manipula\xE7\xE3o", "11.222.333/0001-81"},
                                                          kToday, list);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const qint64 size = QFileInfo(file).size();
    QFile::remove(file);
    const bool reportOver = !written || ms >= kReportLimitMs;
    std::printf("%-9s qualification report of %zu suppliers as PDF: %.0f ms, %.1f MB%s\n", label, list.size(), ms,
                static_cast<double>(size) / (1024 * 1024), reportOver ? "  over the 10 s limit or not written" : "");
    withinLimits = withinLimits && !listOver && !reportOver;
}

}  // namespace

int main(int argc, char** argv) {
    // The PDF's fonts need a GUI application; no window is shown.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    const int status = bench::runOnSuppliers(argc, argv, compare);
    return status != 0 ? status : withinLimits ? 0 : 1;
}
