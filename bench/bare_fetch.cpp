/*
 * Attaches through the Firebird C API in the constructor, then reads a select row by row into
 * memory. Each read runs its own transaction and statement, binds one buffer per column and copies
 * the values out before the next fetch overwrites those buffers. The calls share one status
 * vector, which check turns into an exception.
 */
#include "bench/bare_fetch.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace quivanel::bench {

namespace {
constexpr short kMaxColumns = 32;
}

void BareFetch::check(ISC_STATUS result, const char* what) {
    if (result == 0) return;
    char line[512];
    // fb_interpret advances the pointer it is given, so it gets a local cursor and status_ stays
    // in place. One call takes the first message of the vector.
    const ISC_STATUS* cursor = status_;
    fb_interpret(line, sizeof line, &cursor);
    throw std::runtime_error(std::string(what) + ": " + line);
}

BareFetch::BareFetch(const fb::ConnectionSettings& s) {
    // After the version byte, each entry is a tag, one length byte and the value, so a
    // seven-letter charset is written as its tag, 7 and the letters.
    std::string dpb{char(isc_dpb_version1), char(isc_dpb_lc_ctype), char(s.charset.size())};
    dpb += s.charset;
    // Without a user name neither account entry is sent, which is how the embedded settings
    // attach.
    if (!s.userName.empty()) {
        dpb += {char(isc_dpb_user_name), char(s.userName.size())};
        dpb += s.userName;
        dpb += {char(isc_dpb_password), char(s.password.size())};
        dpb += s.password;
    }
    check(isc_attach_database(status_, 0, s.database.c_str(), &db_, short(dpb.size()), dpb.data()), "attach");
}

BareFetch::~BareFetch() { isc_detach_database(status_, &db_); }

std::vector<BareRow> BareFetch::read(const char* select) {
    std::vector<BareRow> cache;
    isc_tr_handle tr = 0;
    const char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait};
    check(isc_start_transaction(status_, &tr, 1, &db_, int(sizeof tpb), tpb), "start");
    isc_stmt_handle stmt = 0;
    check(isc_dsql_allocate_statement(status_, &db_, &stmt), "allocate");
    std::vector<char> sqldaStorage(XSQLDA_LENGTH(kMaxColumns));
    auto* out = reinterpret_cast<XSQLDA*>(sqldaStorage.data());
    out->version = SQLDA_VERSION1;
    out->sqln = kMaxColumns;
    // Length 0 tells the library that the select is null-terminated; 3 is the SQL dialect.
    check(isc_dsql_prepare(status_, &tr, &stmt, 0, select, 3, out), "prepare");
    // Prepare reports the columns the select has even when the descriptor has room for fewer, so
    // this comparison catches a select wider than kMaxColumns before the unfilled entries are
    // used.
    if (out->sqld > out->sqln) throw std::runtime_error("prepare: more columns than the floor reads");
    std::vector<std::vector<char>> buffers(out->sqld);
    std::vector<short> nulls(out->sqld);
    for (int i = 0; i < out->sqld; ++i) {
        XSQLVAR& v = out->sqlvar[i];
        // The two extra bytes hold the length that precedes the characters of a VARCHAR, which
        // sqllen does not count.
        buffers[i].resize(v.sqllen + 2);
        v.sqldata = buffers[i].data();
        v.sqlind = &nulls[i];
    }
    check(isc_dsql_execute(status_, &tr, &stmt, SQLDA_VERSION1, nullptr), "execute");
    while (isc_dsql_fetch(status_, &stmt, SQLDA_VERSION1, out) == 0) {
        BareRow row;
        row.reserve(out->sqld);
        for (int i = 0; i < out->sqld; ++i) {
            const XSQLVAR& v = out->sqlvar[i];
            // The lowest bit of sqltype marks a column that may be null. It is masked out before
            // the type is compared, and the indicator is trusted only when it is set.
            if ((v.sqltype & 1) && nulls[i] == -1) row.emplace_back(fb::Null{});
            else if ((v.sqltype & ~1) == SQL_VARYING)
                row.emplace_back(std::string(v.sqldata + 2, *reinterpret_cast<unsigned short*>(v.sqldata)));
            else if ((v.sqltype & ~1) == SQL_TEXT) row.emplace_back(std::string(v.sqldata, v.sqllen));
            else row.emplace_back(std::int64_t{*reinterpret_cast<ISC_LONG*>(v.sqldata)});
        }
        cache.push_back(std::move(row));
    }
    // The loop stops on any nonzero result, including 100 for the end of the rows, so the error
    // code in the status vector decides whether the fetch failed.
    check(status_[1], "fetch");
    check(isc_dsql_free_statement(status_, &stmt, DSQL_drop), "free");
    check(isc_commit_transaction(status_, &tr), "commit");
    return cache;
}

}  // namespace quivanel::bench
