/*
 * Runs SQL through the client library's dynamic SQL calls, with descriptors that point into
 * buffers owned here. A statement first looks for an idle one of the same text in its connection's
 * cache and prepares a new one when none is usable; on destruction a reusable one goes back.
 * Execute binds the parameters and opens a cursor or receives a single row, then fetch puts each
 * row into one shared buffer. Numbers are read straight from that buffer, while blobs and dates
 * pass through strings kept beside it. Execute must come before fetch, and a new row replaces the
 * values of the last.
 */
#include "platform/firebird/statement.h"

#include "platform/firebird/blob.h"
#include "platform/firebird/call_gate.h"
#include "platform/firebird/client_library.h"
#include "platform/firebird/connection.h"
#include "platform/firebird/statement_cache.h"
#include "platform/firebird/status.h"
#include "platform/firebird/transaction.h"
#include "platform/os/wipe.h"
#include "platform/trace/trace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace quivanel::fb {
namespace {

// An XSQLDA with room for `n` variables.
class Sqlda {
public:
    explicit Sqlda(short n) { resize(n); }
    // The new block starts zeroed and whatever was described in the old one is lost, so a caller
    // that grows it has to describe again. sqln tells the library how many variables fit.
    void resize(short n) {
        storage_ = std::make_unique<std::byte[]>(XSQLDA_LENGTH(n));
        get()->version = SQLDA_VERSION1;
        get()->sqln = n;
    }
    XSQLDA* get() const { return reinterpret_cast<XSQLDA*>(storage_.get()); }
    short count() const { return get()->sqld; }
    // The library reports in sqld how many variables there are even when they do not fit: 30
    // columns against room for 24 give 30 <= 24, false, and prepare then grows the descriptor to
    // 30.
    bool roomy() const { return get()->sqld <= get()->sqln; }
    XSQLVAR& operator[](std::size_t i) const { return get()->sqlvar[i]; }

private:
    std::unique_ptr<std::byte[]> storage_;
};

// Little-endian integers of the info buffers.
long infoInteger(const char* p, int length) {
    unsigned long value = 0;
    // Each byte passes through unsigned char so that one above 127 does not spread its sign over
    // the higher bytes. The bytes 2C 01 give 0x2C + 0x100 = 300.
    for (int i = 0; i < length; ++i) value |= static_cast<unsigned long>(static_cast<unsigned char>(p[i])) << (8 * i);
    // Two bytes FF FF make 0xFFFF; the top bit of the last byte is set, so the bits from 16 up are
    // filled and the result is -1.
    if (length > 0 && length < 8 && (static_cast<unsigned char>(p[length - 1]) & 0x80))
        value |= ~0UL << (8 * length);  // sign-extend
    return static_cast<long>(value);
}

// Bytes one value takes in the row buffer; 0 marks a type that bindOutput refuses. The lowest bit
// of sqltype is only the nullable flag and is masked off. A VARCHAR(10) of one-byte characters
// takes 12: its text and a two-byte length in front.
std::size_t dataSize(const XSQLVAR& var) {
    switch (var.sqltype & ~1) {
        case SQL_TEXT: return var.sqllen;
        case SQL_VARYING: return var.sqllen + sizeof(ISC_USHORT);
        case SQL_SHORT: return sizeof(ISC_SHORT);
        case SQL_LONG: return sizeof(ISC_LONG);
        case SQL_INT64: return sizeof(ISC_INT64);
        case SQL_FLOAT: return sizeof(float);
        case SQL_DOUBLE:
        case SQL_D_FLOAT: return sizeof(double);
        case SQL_TIMESTAMP: return sizeof(ISC_TIMESTAMP);
        case SQL_TYPE_DATE: return sizeof(ISC_DATE);
        case SQL_TYPE_TIME: return sizeof(ISC_TIME);
        case SQL_BLOB: return sizeof(ISC_QUAD);
        case SQL_BOOLEAN: return sizeof(FB_BOOLEAN);
        // Carries no value, but must not be 0, which would make the column count as unreadable.
        case SQL_NULL: return 1;
        default: return 0;
    }
}

// Whether a select ends in WITH LOCK (in any letter case).
bool locksRows(std::string_view sql) {
    std::string upper(sql);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // A match anywhere in the text counts, even inside a literal; all it costs then is a fresh
    // prepare on each use.
    return upper.find("WITH LOCK") != std::string::npos;
}

ColumnInfo describe(const XSQLVAR& var) {
    ColumnInfo info;
    // The alias wins over the column's own name, so a computed column can be found by its AS name.
    // The lengths are used because these names are not terminated.
    info.name.assign(var.aliasname_length ? var.aliasname : var.sqlname,
                     var.aliasname_length ? var.aliasname_length : var.sqlname_length);
    info.nullable = var.sqltype & 1;
    switch (var.sqltype & ~1) {
        case SQL_TEXT:
            info.fixedWidth = true;
            [[fallthrough]];
        case SQL_VARYING:
            info.type = ColumnType::Text;
            info.capacity = var.sqllen;  // the connection's WIN1252: one byte a character
            break;
        case SQL_SHORT:
        case SQL_LONG:
        // NUMERIC and DECIMAL arrive as integers with a negative scale: NUMERIC(9,2) has scale -2
        // and becomes Float, a plain INTEGER has scale 0 and stays Integer.
        case SQL_INT64: info.type = var.sqlscale < 0 ? ColumnType::Float : ColumnType::Integer; break;
        case SQL_BOOLEAN: info.type = ColumnType::Integer; break;
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT: info.type = ColumnType::Float; break;
        case SQL_BLOB: info.type = var.sqlsubtype == isc_blob_text ? ColumnType::Text : ColumnType::Other; break;
        // The capacity is the length of the text dateText makes, 10 for "YYYY-MM-DD"; the type
        // stays at ColumnInfo's default.
        case SQL_TYPE_DATE: info.capacity = 10; break;
        case SQL_TYPE_TIME: info.capacity = 8; break;
        case SQL_TIMESTAMP: info.capacity = 19; break;
        default: break;
    }
    return info;
}

// Folds A to Z by hand, so the result does not depend on the locale; accented letters, being bytes
// above 127, must match exactly.
bool sameLetters(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

template <class T>
T load(const char* data) {
    // Copying instead of casting the pointer reads a typed value out of a char buffer without
    // breaking the aliasing or alignment rules.
    T value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

// Dates and times as "YYYY-MM-DD", "HH:MM:SS" and "YYYY-MM-DD HH:MM:SS".
std::string dateText(const ClientLibrary& library, const XSQLVAR& var) {
    std::tm t{};
    char buffer[32];
    int length = 0;
    switch (var.sqltype & ~1) {
        case SQL_TYPE_DATE:
            library.isc_decode_sql_date(reinterpret_cast<const ISC_DATE*>(var.sqldata), &t);
            // tm counts years from 1900 and months from 0: tm_year 124 and tm_mon 1 print as
            // "2024-02".
            length = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
            break;
        case SQL_TYPE_TIME:
            library.isc_decode_sql_time(reinterpret_cast<const ISC_TIME*>(var.sqldata), &t);
            length = std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
            break;
        // Callers pass only the three date types, so what is left here is a timestamp. Its
        // fractions of a second are not printed.
        default:
            library.isc_decode_timestamp(reinterpret_cast<const ISC_TIMESTAMP*>(var.sqldata), &t);
            length = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900,
                                   t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    }
    return std::string(buffer, static_cast<std::size_t>(length));
}

}  // namespace

// Derives from the cache's Entry so that the cache can own and destroy it through the virtual
// destructor without knowing this type.
struct Statement::Impl : StatementCache::Entry {
    // Members are initialized in the order they are declared, so connection must stay declared
    // before library, which is taken from it.
    explicit Impl(Transaction& tr) : transaction(&tr), connection(tr.connection()), library(connection.library()) {}
    ~Impl() override { free(DSQL_drop); }

    Transaction* transaction;  // the one it runs in now; a kept statement runs in the next one
    Connection& connection;
    const ClientLibrary& library;
    // The connection's generation when the handle was allocated; live() compares it to tell
    // whether the handle still belongs to the present attachment.
    std::uint64_t generation = 0;
    isc_stmt_handle handle = 0;
    bool isSelect = false;
    bool reusable = false;  // reading and writing rows, and savepoints; other kinds are prepared each time
    std::string sql;

    // First guesses at the number of variables; prepare grows them when a statement has more.
    Sqlda in{8};
    Sqlda out{24};
    std::vector<ColumnInfo> columns;
    // The descriptor's sqldata pointers lead into this buffer and its sqlind pointers into
    // outNulls, so neither may be resized without binding the output again.
    std::vector<char> outData;
    std::vector<short> outNulls;
    mutable std::vector<std::string> outText;  // blobs read whole, dates as text
    std::vector<std::size_t> blobColumns;

    // Parameters: what the statement describes, and room for numbers and indicators.
    union Number {
        // A slot also carries the eight bytes of a blob id, or merely gives a NULL parameter a
        // valid address.
        ISC_INT64 integer;
        double real;
    };
    std::vector<short> inDescribedSubtype;
    std::vector<Number> inNumbers;
    std::vector<short> inNulls;

    // None: nothing to fetch. Cursor: a select is open on the server. Singleton: the one row is
    // already in the buffer and waits for fetch to report it.
    enum class Rows { None, Cursor, Singleton };
    Rows rows = Rows::None;

    // The trace: one line a run, written when its rows have been read; never its parameters.
    std::size_t fetched = 0;             // rows of the current run
    bool preparedNow = false;            // prepared for this use, not kept from an earlier one
    trace::Clock::time_point runStart{};  // of a select whose line is still to be written
    std::string executeTime;
    void traceRunEnd() noexcept;

    void prepare(std::string_view sql);
    void bindOutput();
    void bind(const Params& params);
    void execute(const Params& params);
    bool fetch();
    void readBlobs();
    void readBlob(std::size_t column);
    std::int64_t affectedRows();

    // The statement handle belongs to the attachment it was made on; once that is gone, so is it.
    bool live() const { return handle && connection.connected() && connection.generation() == generation; }
    // DSQL_close ends the cursor and keeps the statement prepared; DSQL_drop gives up the handle
    // too. Errors are swallowed because this runs from destructors. Execute and fetch reach it
    // while already inside a gated call, so the gate is entered a second time on the same thread.
    void free(unsigned short option) noexcept {
        if (!live()) return;
        ISC_STATUS_ARRAY status;
        try {
            gated(connection, [&] { library.isc_dsql_free_statement(status, &handle, option); });
        } catch (...) {
        }
    }
    // Only a select has a cursor on the server to close. The state becomes None even when closing
    // fails, so fetch then reports no row.
    void closeCursor() noexcept {
        if (rows == Rows::Cursor) free(DSQL_close);
        rows = Rows::None;
    }
    [[noreturn]] void fail(const ISC_STATUS* status, const char* context) { raise(connection, status, context); }
    isc_tr_handle tr() const { return toApiHandle(transaction->handle()); }

    // Indexing the descriptor checks nothing, so reads by column number pass through this bounds
    // check first.
    const XSQLVAR& column(std::size_t i) const {
        if (i >= columns.size()) throw std::out_of_range("coluna " + std::to_string(i) + " n\xE3o existe");
        return out[i];
    }
    bool isNull(std::size_t i) const {
        const XSQLVAR& var = column(i);
        // The indicator has a meaning only when the type's nullable bit is set; -1 in it means
        // NULL.
        return (var.sqltype & 1) && *var.sqlind == -1;
    }
    std::string_view text(std::size_t i) const;
};

void Statement::Impl::prepare(std::string_view sql) {
    ISC_STATUS_ARRAY status;
    isc_db_handle db = toApiHandle(connection.handle());
    if (library.isc_dsql_allocate_statement(status, &db, &handle)) fail(status, "prepare");
    // Set as soon as the handle exists: should a later step throw, the destructor finds the
    // statement live and drops the handle.
    generation = connection.generation();

    const std::string text(sql);  // the API wants it terminated
    isc_tr_handle t = tr();
    const auto dialect = static_cast<unsigned short>(connection.settings().dialect);
    if (library.isc_dsql_prepare(status, &t, &handle, 0, text.c_str(), dialect, out.get())) fail(status, "prepare");
    if (!out.roomy()) {
        // The statement is already prepared, so a describe is enough to fill the larger
        // descriptor.
        out.resize(out.count());
        if (library.isc_dsql_describe(status, &handle, SQLDA_VERSION1, out.get())) fail(status, "prepare");
    }
    if (library.isc_dsql_describe_bind(status, &handle, SQLDA_VERSION1, in.get())) fail(status, "prepare");
    if (!in.roomy()) {
        in.resize(in.count());
        if (library.isc_dsql_describe_bind(status, &handle, SQLDA_VERSION1, in.get())) fail(status, "prepare");
    }

    const char item = isc_info_sql_stmt_type;
    char info[16];
    if (library.isc_dsql_sql_info(status, &handle, 1, &item, sizeof info, info)) fail(status, "prepare");
    if (info[0] == isc_info_sql_stmt_type) {
        // The answer is one byte for the item, two for the length, then the value at offset 3. A
        // length of 4 makes the inner call return 4 and the outer one read four bytes.
        const long type = infoInteger(info + 3, static_cast<int>(infoInteger(info + 1, 2)));
        isSelect = type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
        // A select that locks its rows is prepared each time: run again on a kept handle, it was
        // seen (3.0.11) to take a row that another transaction changed and committed while it
        // waited, instead of failing with an update conflict. The server reports it as a plain
        // select, hence the look at its text.
        reusable = (isSelect && !locksRows(text)) || type == isc_info_sql_stmt_insert ||
                   type == isc_info_sql_stmt_update || type == isc_info_sql_stmt_delete ||
                   type == isc_info_sql_stmt_exec_procedure || type == isc_info_sql_stmt_savepoint;
    }

    bindOutput();
    const std::size_t n = in.count();
    inDescribedSubtype.resize(n);
    inNumbers.resize(n);
    inNulls.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const short type = in[i].sqltype & ~1;
        // bind overwrites the input descriptors on each run, so the character set the server
        // described for a text parameter is saved here once.
        inDescribedSubtype[i] = type == SQL_TEXT || type == SQL_VARYING ? in[i].sqlsubtype : 0;
    }
}

// One buffer for all columns of a row, each slot aligned for any of the API's types.
void Statement::Impl::bindOutput() {
    // Two passes: the offsets are settled first and the pointers set only after the buffer has its
    // final size, since resizing could move it.
    const std::size_t n = out.count();
    std::vector<std::size_t> offsets(n);
    std::size_t size = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (dataSize(out[i]) == 0)
            throw Error(ErrorKind::Other, "prepare",
                        "A coluna " + describe(out[i]).name + " tem um tipo que o programa n\xE3o l\xEA.");
        offsets[i] = size;
        // Rounds up to a multiple of 8: a VARCHAR(10) needs 12 bytes, (12 + 7) & ~7 = 16, so the
        // next column starts 16 bytes on.
        size += (dataSize(out[i]) + 7) & ~std::size_t(7);
    }
    outData.assign(size, 0);
    outNulls.assign(n, 0);
    outText.assign(n, {});
    columns.clear();
    blobColumns.clear();
    for (std::size_t i = 0; i < n; ++i) {
        out[i].sqldata = outData.data() + offsets[i];
        out[i].sqlind = &outNulls[i];
        columns.push_back(describe(out[i]));
        if ((out[i].sqltype & ~1) == SQL_BLOB) blobColumns.push_back(i);
    }
}

// Describes each parameter by the type of the value given, not by the type the server expects, and
// leaves the conversion to the server. The descriptor points into `params` and inNumbers, so both
// must stay unchanged until the call returns.
void Statement::Impl::bind(const Params& params) {
    const std::size_t n = in.count();
    if (params.size() != n)
        throw Error(ErrorKind::Other, "execute",
                    "O comando espera " + std::to_string(n) + " par\xE2metros e recebeu " + std::to_string(params.size()) +
                        ".");
    for (std::size_t i = 0; i < n; ++i) {
        XSQLVAR& var = in[i];
        var.sqlind = &inNulls[i];
        inNulls[i] = 0;
        // Clears the scale the server described: with the -2 of a NUMERIC(9,2) left in place, an
        // integer 500 would be taken as 5.00.
        var.sqlscale = 0;
        var.sqlsubtype = 0;
        if (const auto* s = std::get_if<std::string>(&params[i])) {
            // sqllen is a signed short, so 32767 bytes is the longest text it can state.
            if (s->size() > 32767)
                throw Error(ErrorKind::Other, "execute", "O par\xE2metro " + std::to_string(i + 1) + " \xE9 longo demais.");
            // Sent as CHAR, which needs no length prefix, so the string's own bytes can be used in
            // place. The added 1 makes the library look at the indicator.
            var.sqltype = SQL_TEXT | 1;
            var.sqlsubtype = inDescribedSubtype[i];
            var.sqllen = static_cast<short>(s->size());
            var.sqldata = const_cast<char*>(s->data());  // read, never written, by the call
        } else if (const auto* v = std::get_if<std::int64_t>(&params[i])) {
            inNumbers[i].integer = *v;
            var.sqltype = SQL_INT64 | 1;
            var.sqllen = sizeof(ISC_INT64);
            var.sqldata = reinterpret_cast<char*>(&inNumbers[i].integer);
        } else if (const auto* d = std::get_if<double>(&params[i])) {
            inNumbers[i].real = *d;
            var.sqltype = SQL_DOUBLE | 1;
            var.sqllen = sizeof(double);
            var.sqldata = reinterpret_cast<char*>(&inNumbers[i].real);
        } else if (const auto* b = std::get_if<BlobId>(&params[i])) {
            // A blob parameter is passed as its id; the contents must have been stored before.
            std::memcpy(&inNumbers[i], b->bytes.data(), sizeof(ISC_QUAD));
            var.sqltype = SQL_BLOB | 1;
            var.sqllen = sizeof(ISC_QUAD);
            var.sqldata = reinterpret_cast<char*>(&inNumbers[i]);
        } else {
            // The indicator alone says NULL; type, length and address are there to make the
            // descriptor valid.
            inNulls[i] = -1;
            var.sqltype = SQL_TEXT | 1;
            var.sqllen = 1;
            var.sqldata = reinterpret_cast<char*>(&inNumbers[i]);
        }
    }
}

void Statement::Impl::execute(const Params& params) {
    bind(params);
    // A cursor left open by the previous run must be closed before the same handle can be executed
    // again. It also resets the state, so after a failed execute fetch returns false.
    closeCursor();
    ISC_STATUS_ARRAY status;
    isc_tr_handle t = tr();
    const XSQLDA* input = in.count() ? in.get() : nullptr;
    if (isSelect) {
        if (library.isc_dsql_execute(status, &t, &handle, SQLDA_VERSION1, input)) fail(status, "execute");
        rows = Rows::Cursor;
    } else if (out.count()) {
        // Procedures and RETURNING give their one row at once.
        if (library.isc_dsql_execute2(status, &t, &handle, SQLDA_VERSION1, input, out.get())) fail(status, "execute");
        // Read before the row is announced, so a blob that fails to read fails the execute and
        // leaves no row to fetch.
        readBlobs();
        rows = Rows::Singleton;
    } else if (library.isc_dsql_execute(status, &t, &handle, SQLDA_VERSION1, input)) {
        fail(status, "execute");
    }
}

bool Statement::Impl::fetch() {
    // The first fetch after such a run reports the row already in the buffer, the second returns
    // false.
    if (rows == Rows::Singleton) {
        rows = Rows::None;
        return true;
    }
    if (rows != Rows::Cursor) return false;
    ISC_STATUS_ARRAY status;
    const ISC_STATUS result = library.isc_dsql_fetch(status, &handle, SQLDA_VERSION1, out.get());
    // 100 is the API's code for no more rows. Closing the cursor here makes further fetches return
    // false without asking the server.
    if (result == 100) {
        closeCursor();
        traceRunEnd();
        // A kept statement keeps its buffer: the last row read must not stay in it (the users'
        // encoded passwords are read so).
        os::wipeBytes(outData.data(), outData.size());
        return false;
    }
    // A failed fetch must not look like the end of the rows.
    if (result) fail(status, "fetch");
    // Blobs are fetched along with the row, so text() can hand out views without calling the
    // server.
    readBlobs();
    ++fetched;
    return true;
}

void Statement::Impl::traceRunEnd() noexcept {
    // An unset start means no line is owed, so fetch, the next execute and the destructor can each
    // call this and a run is still written once.
    if (runStart == trace::Clock::time_point{}) return;
    trace::line(trace::Layer::Client, [&] {
        return "select, " + std::to_string(fetched) + (fetched == 1 ? " row in " : " rows in ") +
               trace::since(runStart) + " (executed in " + executeTime + (preparedNow ? ", prepared" : "") +
               "): " + sql;
    });
    runStart = {};
    preparedNow = false;
}

void Statement::Impl::readBlobs() {
    // A NULL blob has no id to open. Its outText may still hold an earlier row's contents, which
    // is why text() tests for NULL first.
    for (std::size_t i : blobColumns)
        if (!isNull(i)) readBlob(i);
}

void Statement::Impl::readBlob(std::size_t i) {
    BlobId id;
    // The row buffer holds the blob's eight-byte id, not its contents; those are read in the
    // transaction the statement runs in now.
    std::memcpy(id.bytes.data(), out[i].sqldata, sizeof(ISC_QUAD));
    outText[i] = fb::readBlob(*transaction, id);
}

std::string_view Statement::Impl::text(std::size_t i) const {
    // NULL and an empty text look the same here; isNull tells them apart.
    if (isNull(i)) return {};
    const XSQLVAR& var = out[i];
    std::string& rendered = outText[i];
    switch (var.sqltype & ~1) {
        // The full declared width, padding blanks included; a VARCHAR instead states its length in
        // the two bytes before its text.
        case SQL_TEXT: return {var.sqldata, static_cast<std::size_t>(var.sqllen)};
        case SQL_VARYING: return {var.sqldata + sizeof(ISC_USHORT), load<ISC_USHORT>(var.sqldata)};
        case SQL_BLOB: return rendered;
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIME:
        // Rendered into the row's string storage, because the returned view must outlive this
        // call.
        case SQL_TIMESTAMP: rendered = dateText(library, var); return rendered;
        default:
            throw Error(ErrorKind::Other, "text", "A coluna " + columns[i].name + " n\xE3o \xE9 de texto.");
    }
}

std::int64_t Statement::Impl::affectedRows() {
    const char item = isc_info_sql_records;
    char info[64];
    ISC_STATUS_ARRAY status;
    if (library.isc_dsql_sql_info(status, &handle, 1, &item, sizeof info, info)) fail(status, "execute");
    if (info[0] != isc_info_sql_records) return 0;
    std::int64_t changed = 0;
    // After the three leading bytes come groups of one byte for the counter, two for its length,
    // then the value. Updating 3 rows gives an update count of 3 and zeros for insert and delete,
    // so the sum is 3. Other counters, such as rows selected, are stepped over.
    for (const char* p = info + 3; p < info + sizeof info && *p != isc_info_end;) {
        const char counter = *p++;
        const int length = static_cast<int>(infoInteger(p, 2));
        p += 2;
        if (counter == isc_info_req_insert_count || counter == isc_info_req_update_count ||
            counter == isc_info_req_delete_count)
            changed += infoInteger(p, length);
        p += length;
    }
    return changed;
}

Statement::Statement(Transaction& transaction, std::string_view sql) {
    if (!transaction.active() || !transaction.attached())
        throw Error(ErrorKind::Other, "prepare", "A transa\xE7\xE3o do comando j\xE1 terminou.");
    // Taking removes the statement from the cache, so two live objects with the same text never
    // share a handle or a row buffer.
    if (auto kept = transaction.connection().statements().take(sql)) {
        impl_.reset(static_cast<Impl*>(kept.release()));
        // The kept statement still points to the transaction of its last use, which may be gone.
        impl_->transaction = &transaction;
        if (impl_->live()) return;
    }
    // This also destroys a kept statement whose attachment is gone; free() sees it is not live and
    // makes no call for it.
    impl_ = std::make_unique<Impl>(transaction);
    gated(impl_->connection, [&] { impl_->prepare(sql); });
    // Set after a successful prepare; this text becomes the key in the cache. When prepare throws,
    // the destructor of Statement does not run, but impl_ is still destroyed and drops the handle.
    impl_->sql = sql;
    impl_->preparedNow = true;
}

// A statement the program may run again goes back, prepared, to its attachment's cache.
Statement::~Statement() {
    if (impl_) impl_->traceRunEnd();  // a select left before its last row
    if (!impl_ || !impl_->reusable || !impl_->live()) return;
    // A statement must rest without an open cursor, or its rows would stay pending on the server
    // while it is idle.
    impl_->closeCursor();
    try {
        // Copied out first, because impl_ itself is moved away in the same call.
        std::string sql = impl_->sql;
        impl_->connection.statements().keep(std::move(sql), std::move(impl_));
    } catch (...) {
        // Without room to keep it, it is freed.
    }
}

const std::vector<ColumnInfo>& Statement::columns() const { return impl_->columns; }

std::optional<std::size_t> Statement::indexOf(std::string_view columnName) const {
    // With two columns of the same name, the first one is found.
    for (std::size_t i = 0; i < impl_->columns.size(); ++i)
        if (sameLetters(impl_->columns[i].name, columnName)) return i;
    return std::nullopt;
}

void Statement::execute(const Params& params) {
    Impl& run = *impl_;
    // Writes the line of an earlier select that was not read to its end, before its row count is
    // reset.
    run.traceRunEnd();
    run.fetched = 0;
    // Without tracing, the clock and the extra call for the row count are both skipped.
    if (!trace::enabled(trace::Layer::Client)) return gated(run.connection, [&] { run.execute(params); });
    const auto start = trace::Clock::now();
    try {
        gated(run.connection, [&] { run.execute(params); });
    } catch (const Error& error) {
        trace::line(trace::Layer::Client, [&] {
            return "statement failed after " + trace::since(start) + " (engine code " +
                   std::to_string(error.codes().empty() ? 0 : error.codes()[0]) + "): " + run.sql;
        });
        throw;
    }
    // A select's line waits until its rows are read, so that it can tell their number and the
    // whole time.
    if (run.isSelect) {
        run.runStart = start;
        run.executeTime = trace::since(start);
        return;
    }
    // Stays -1 when the count cannot be had; the statement itself succeeded, so a failure to count
    // it must not reach the caller.
    std::int64_t changed = -1;
    try {
        changed = run.rows == Impl::Rows::Singleton ? 1 : affectedRows();
    } catch (...) {
    }
    trace::line(trace::Layer::Client, [&] {
        const std::string rows = changed < 0    ? std::string("statement")
                                 : changed == 1 ? std::string("1 row changed")
                                                : std::to_string(changed) + " rows changed";
        return rows + " in " + trace::since(start) + (run.preparedNow ? " (prepared)" : "") + ": " + run.sql;
    });
    run.preparedNow = false;
}

bool Statement::fetch() {
    return gated(impl_->connection, [&] { return impl_->fetch(); });
}

bool Statement::isNull(std::size_t column) const { return impl_->isNull(column); }

std::string_view Statement::text(std::size_t column) const { return impl_->text(column); }

Value Statement::value(std::size_t i) const {
    if (impl_->isNull(i)) return Null{};
    const XSQLVAR& var = impl_->column(i);
    const char* data = var.sqldata;
    auto scaled = [&](std::int64_t raw) -> Value {
        // A raw 12345 with scale -2 is 12345 / 10^2 = 123.45; with scale 0 the integer is returned
        // as it is.
        if (var.sqlscale >= 0) return raw;
        return static_cast<double>(raw) / std::pow(10.0, -var.sqlscale);
    };
    switch (var.sqltype & ~1) {
        case SQL_SHORT: return scaled(load<ISC_SHORT>(data));
        case SQL_LONG: return scaled(load<ISC_LONG>(data));
        case SQL_INT64: return scaled(load<ISC_INT64>(data));
        case SQL_BOOLEAN: return std::int64_t(load<FB_BOOLEAN>(data) != 0);
        case SQL_FLOAT: return double(load<float>(data));
        case SQL_DOUBLE:
        case SQL_D_FLOAT: return load<double>(data);
        // Texts, blobs and dates are copied, so unlike the view from text() the value survives the
        // next fetch.
        default: return std::string(impl_->text(i));
    }
}

std::int64_t Statement::affectedRows() const {
    return gated(impl_->connection, [&] { return impl_->affectedRows(); });
}

std::string Statement::plan() const {
    return gated(impl_->connection, [&] {
        const char item = isc_info_sql_get_plan;
        // A plan longer than the room given comes back cut short, ending in "...": ask again with
        // more room, up to what the call can give.
        for (std::size_t size = 1024;; size = std::min<std::size_t>(size * 4, 32767)) {
            // The sizes tried are 1024, 4096, 16384 and then 32767, the most the call's short
            // length argument can hold.
            std::vector<char> info(size);
            ISC_STATUS_ARRAY status;
            if (impl_->library.isc_dsql_sql_info(status, &impl_->handle, 1, &item, static_cast<short>(size),
                                                 info.data()))
                impl_->fail(status, "plan");
            if (info[0] != isc_info_sql_get_plan) return std::string();
            // Three bytes of the buffer go to the item and the length, so the text can never be
            // longer than size - 3.
            const auto length = std::min(static_cast<std::size_t>(infoInteger(info.data() + 1, 2)), size - 3);
            std::string plan(info.data() + 3, length);
            if (plan.ends_with("...") && size < 32767) continue;
            const std::size_t start = plan.find_first_not_of(" \n");
            return start == std::string::npos ? std::string() : plan.substr(start);
        }
    });
}

Params Statement::rowAsStored(std::size_t count, const std::function<bool(std::size_t)>& isText) const {
    Params row;
    row.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // NULL is tested first, so isText is asked only about columns that have a value. A count
        // beyond the last column throws here.
        if (isNull(i)) row.emplace_back(Null{});
        else if (isText(i)) row.emplace_back(std::string(text(i)));
        else row.push_back(value(i));
    }
    return row;
}

}  // namespace quivanel::fb
