// Reads all 16 columns of 9999 suppliers through the client layer and through the bare C API, in the
// same run, and prints the medians and their ratio: the layer must stay close to the floor.
//
//   fetch_bench TEMPLATE.fdb [HOST/PORT PASSWORD]
//
// TEMPLATE.fdb is the schema database the build makes (build/test-template.fdb). With a server,
// the same rows are read again over the network as SYSDBA.
#include "platform/firebird/connection.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"

#include <ibase.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace quivanel;

namespace {

constexpr int kRows = 9999;
constexpr int kRounds = 9;
const char* const kSelect =
    "select CODIGO, NOME, NOMEFANTASIA, ENDERECO, COMPLEMENTO, CEP, CIDADE, ESTADO, TEL, FAX, E_MAIL,"
    " SITE, CNPJ, IE, IM, PRAZO_PAGAMENTO from FORNECED";

using Row = std::vector<fb::Value>;

void fill(fb::Connection& connection) {
    fb::Transaction transaction = connection.startTransaction();
    fb::Statement insert(transaction,
                         "insert into FORNECED values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    char code[8];
    for (int i = 1; i <= kRows; ++i) {
        std::snprintf(code, sizeof code, "%04d", i);
        const std::string n = code;
        insert.execute({n, "DISTRIBUIDORA FARMAC\xCAUTICA LTDA " + n, "Insumos Farma " + n,
                        "Rua das Ac\xE1" "cias, " + std::to_string(100 + i % 900), i % 3 ? fb::Value{"Sala 2"} : fb::Null{},
                        "01310-100", "S\xE3o Paulo", "SP", "(11) 3333-" + n, "(11) 3333-9" + n.substr(1),
                        "contato" + n + "@insumosfarma.com.br", "www.insumosfarma.com.br", "12.345.678/0001-" + n.substr(2),
                        "123.456.789.110", "9876543", std::int64_t{30 + i % 60}});
    }
    transaction.commit();
}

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

// The floor: the same reading written straight against ibase.h.
struct Bare {
    isc_db_handle db = 0;
    ISC_STATUS_ARRAY status{};

    void check(ISC_STATUS result, const char* what) {
        if (result == 0) return;
        char line[512];
        const ISC_STATUS* cursor = status;
        fb_interpret(line, sizeof line, &cursor);
        throw std::runtime_error(std::string(what) + ": " + line);
    }

    Bare(const fb::ConnectionSettings& s) {
        std::string dpb{char(isc_dpb_version1), char(isc_dpb_lc_ctype), char(s.charset.size())};
        dpb += s.charset;
        if (!s.userName.empty()) {
            dpb += {char(isc_dpb_user_name), char(s.userName.size())};
            dpb += s.userName;
            dpb += {char(isc_dpb_password), char(s.password.size())};
            dpb += s.password;
        }
        check(isc_attach_database(status, 0, s.database.c_str(), &db, short(dpb.size()), dpb.data()), "attach");
    }
    ~Bare() { isc_detach_database(status, &db); }

    std::size_t read() {
        std::vector<Row> cache;
        isc_tr_handle tr = 0;
        const char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait};
        check(isc_start_transaction(status, &tr, 1, &db, int(sizeof tpb), tpb), "start");
        isc_stmt_handle stmt = 0;
        check(isc_dsql_allocate_statement(status, &db, &stmt), "allocate");
        std::vector<char> sqldaStorage(XSQLDA_LENGTH(16));
        auto* out = reinterpret_cast<XSQLDA*>(sqldaStorage.data());
        out->version = SQLDA_VERSION1;
        out->sqln = 16;
        check(isc_dsql_prepare(status, &tr, &stmt, 0, kSelect, 3, out), "prepare");
        std::vector<std::vector<char>> buffers(out->sqld);
        std::vector<short> nulls(out->sqld);
        for (int i = 0; i < out->sqld; ++i) {
            XSQLVAR& v = out->sqlvar[i];
            buffers[i].resize(v.sqllen + 2);
            v.sqldata = buffers[i].data();
            v.sqlind = &nulls[i];
        }
        check(isc_dsql_execute(status, &tr, &stmt, SQLDA_VERSION1, nullptr), "execute");
        while (isc_dsql_fetch(status, &stmt, SQLDA_VERSION1, out) == 0) {
            Row row;
            row.reserve(out->sqld);
            for (int i = 0; i < out->sqld; ++i) {
                const XSQLVAR& v = out->sqlvar[i];
                if ((v.sqltype & 1) && nulls[i] == -1) row.emplace_back(fb::Null{});
                else if ((v.sqltype & ~1) == SQL_VARYING)
                    row.emplace_back(std::string(v.sqldata + 2, *reinterpret_cast<unsigned short*>(v.sqldata)));
                else if ((v.sqltype & ~1) == SQL_TEXT) row.emplace_back(std::string(v.sqldata, v.sqllen));
                else row.emplace_back(std::int64_t{*reinterpret_cast<ISC_LONG*>(v.sqldata)});
            }
            cache.push_back(std::move(row));
        }
        check(status[1], "fetch");
        check(isc_dsql_free_statement(status, &stmt, DSQL_drop), "free");
        check(isc_commit_transaction(status, &tr), "commit");
        return cache.size();
    }
};

double millisecondsOf(const std::function<std::size_t()>& read) {
    const auto start = std::chrono::steady_clock::now();
    if (read() != kRows) throw std::runtime_error("wrong number of rows read");
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void compare(const char* label, const fb::ConnectionSettings& settings) {
    fb::Connection connection(settings);
    connection.open();
    Bare bare(settings);
    std::vector<double> layer, floor;
    readThroughLayer(connection);  // warm the page cache for both
    for (int round = 0; round < kRounds; ++round) {
        layer.push_back(millisecondsOf([&] { return readThroughLayer(connection); }));
        floor.push_back(millisecondsOf([&] { return bare.read(); }));
    }
    const double l = median(layer), f = median(floor);
    std::printf("%-9s %d rows x 16 columns, median of %d: layer %.2f ms, bare C API %.2f ms, ratio %.3f\n", label,
                kRows, kRounds, l, f, l / f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s TEMPLATE.fdb [HOST/PORT PASSWORD]\n", argv[0]);
        return 2;
    }
    const fs::path folder = fs::temp_directory_path() / ("quivanel-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path file = folder / "bench.fdb";
    int result = 0;
    try {
        fs::copy_file(argv[1], file);
        fb::ConnectionSettings embedded;
        embedded.database = file.string();
        {
            fb::Connection connection(embedded);
            fill(connection);
        }
        compare("embedded", embedded);
        if (argc == 4) {
            fb::ConnectionSettings remote = embedded;
            remote.database = std::string(argv[2]) + ":" + file.string();
            remote.userName = "SYSDBA";
            remote.password = argv[3];
            compare("loopback", remote);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fetch_bench: %s\n", e.what());
        result = 1;
    }
    fs::remove_all(folder);
    return result;
}
