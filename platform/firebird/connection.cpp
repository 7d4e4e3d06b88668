/*
 * Attaches to the database, keeps the client handle and detaches, with each wait on the server
 * sent through the connection's gate except the cancel. open() leads to attach(), which loads the
 * library, builds the parameter block, stores the handle, raises the generation and runs the
 * session statement. close() and forgetLostAttachment() share detach(), differing in when the
 * cached statements are dropped. The atomic handle, where 0 means detached, is the state that the
 * other methods test and that cancelOperation() reads from another thread.
 */
#include "platform/firebird/connection.h"

#include "platform/firebird/call_gate.h"
#include "platform/firebird/client_library.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/status.h"
#include "platform/firebird/transaction.h"
#include "platform/os/wipe.h"
#include "platform/trace/trace.h"

namespace quivanel::fb {
namespace {

constexpr auto kClient = trace::Layer::Client;

// What support needs to know of an attachment; the password never.
std::string attachmentText(const ConnectionSettings& s) {
    // For example: "srv:/data/a.fdb" as ana through libfbclient.so, WIN1252. Without a user name
    // the "as" part is left out.
    return "\"" + s.database + "\"" + (s.userName.empty() ? std::string() : " as " + s.userName) + " through " +
           s.vendorLib + ", " + s.charset;
}

// Database parameter block: a version byte, then clusters of tag, length byte and value.
class ParameterBlock {
public:
    void add(char tag, std::string_view value, const char* what, std::size_t longest = 255) {
        // The length goes into a single byte, so 255 is the most a value can hold; a longer one
        // would wrap and shift every cluster after it.
        if (value.size() > longest)
            throw Error(ErrorKind::Other, "attach",
                        std::string(what) + " tem mais de " + std::to_string(longest) + " caracteres.");
        bytes_ += tag;
        bytes_ += static_cast<char>(value.size());
        bytes_ += value;
    }
    void add(char tag, int value) {
        bytes_ += tag;
        bytes_ += '\4';
        // Lowest byte first, whatever the machine's own order: dialect 3 is written as 4, 3, 0, 0,
        // 0 after its tag.
        for (int shift = 0; shift < 32; shift += 8) bytes_ += static_cast<char>((value >> shift) & 0xFF);
    }
    const std::string& bytes() const { return bytes_; }

    // It holds the password: room for everything from the start, so that no growth leaves a copy
    // behind, and overwritten when it goes.
    ParameterBlock() { bytes_.reserve(2048); }
    ~ParameterBlock() { os::wipe(bytes_); }
    ParameterBlock(const ParameterBlock&) = delete;
    ParameterBlock& operator=(const ParameterBlock&) = delete;

private:
    std::string bytes_{static_cast<char>(isc_dpb_version1)};
};

}  // namespace

Connection::Connection(ConnectionSettings settings) : settings_(std::move(settings)) {}

Connection::~Connection() { close(); }

bool Connection::connected() const { return handle_.load() != 0; }

void Connection::open() {
    if (connected()) return;
    const auto start = trace::Clock::now();
    try {
        gated(*this, [this] { attach(); });
    } catch (const Error& error) {
        trace::line(kClient, [&] {
            return "attach " + attachmentText(settings_) + " failed after " + trace::since(start) + " (" +
                   error.context() + ", engine code " +
                   std::to_string(error.codes().empty() ? 0 : error.codes()[0]) + ")";
        });
        throw;
    }
    trace::line(kClient, [&] { return "attach " + attachmentText(settings_) + ": " + trace::since(start); });
}

void Connection::attach() {
    // Loaded again only when the settings name another library than the one in use.
    if (!library_ || library_->path() != settings_.vendorLib) library_ = ClientLibrary::load(settings_.vendorLib);

    // The longest block is 593 bytes: 1 for the version, 257 each for character set and password,
    // 33 each for user and role, 6 each for dialect and timeout. This stays within the reserved
    // 2048, which a new cluster must respect too.
    ParameterBlock dpb;
    dpb.add(isc_dpb_lc_ctype, settings_.charset, "O conjunto de caracteres");
    dpb.add(isc_dpb_sql_dialect, settings_.dialect);
    // Without a user name the password is not sent either.
    if (!settings_.userName.empty()) {
        dpb.add(isc_dpb_user_name, settings_.userName, "O nome do usu\xE1rio do banco de dados", kLongestUserName);
        dpb.add(isc_dpb_password, settings_.password, "A senha do banco de dados");
    }
    if (!settings_.roleName.empty()) dpb.add(isc_dpb_sql_role_name, settings_.roleName, "O papel (role)", kLongestUserName);
    if (settings_.connectTimeoutSeconds > 0) dpb.add(isc_dpb_connect_timeout, settings_.connectTimeoutSeconds);

    // An empty server (":path") means this machine, through the embedded engine.
    std::string_view location = settings_.database;
    // Only a leading colon goes: ":/data/a.fdb" becomes "/data/a.fdb", while "srv:/data/a.fdb"
    // stays whole.
    if (location.starts_with(':')) location.remove_prefix(1);

    ISC_STATUS_ARRAY status;
    // The client accepts only a zero handle here and fills it in on success.
    isc_db_handle db = 0;
    if (library_->isc_attach_database(status, static_cast<short>(location.size()), location.data(), &db,
                                      static_cast<short>(dpb.bytes().size()), dpb.bytes().data())) {
        throw toError(*library_, status, "attach", classifyAttach);
    }
    // Stored before the session statement runs, since that statement opens a transaction on this
    // connection and needs it attached. A failed attach throws above and leaves 0, so the next
    // open() tries again.
    handle_.store(fromApiHandle(db));
    ++generation_;
    runSessionStatement();
}

void Connection::setSessionStatement(std::string sql, Params params) {
    sessionSql_ = std::move(sql);
    sessionParams_ = std::move(params);
    // While detached the statement is only kept; attach() runs it later.
    if (connected()) gated(*this, [this] { runSessionStatement(); });
}

void Connection::runSessionStatement() noexcept {
    if (sessionSql_.empty()) return;
    try {
        // The inline form, because both callers have already passed the gate.
        executeInline(sessionSql_, sessionParams_);
    } catch (const std::exception& error) {
        trace::line(kClient, [&] { return std::string("the session statement failed: ") + error.what(); });
    }
}

void Connection::close() {
    if (connected()) trace::line(kClient, [&] { return "detach \"" + settings_.database + "\""; });
    detach(true);
}

void Connection::forgetLostAttachment() noexcept {
    if (connected())
        trace::line(kClient, [&] {
            return "attachment to \"" + settings_.database + "\" lost; the next use attaches again";
        });
    detach(false);
}

void Connection::detach(bool freeStatements) noexcept {
    if (!connected()) return;
    // Done while the handle is still set, so that the statements can be freed on the live
    // attachment.
    if (freeStatements) statements_.clear();
    // Zeroed before the detach call, so that connected() is false from here on, a nested detach()
    // returns at once and a late cancel finds nothing to act on.
    isc_db_handle db = toApiHandle(handle_.exchange(0));
    // A lost attachment's statements went with it: forgotten, not freed.
    statements_.clear();
    // A lost attachment cannot be detached cleanly; it is forgotten all the same.
    try {
        gated(*this, [&] {
            ISC_STATUS_ARRAY status;
            library_->isc_detach_database(status, &db);
        });
    } catch (...) {
    }
}

void Connection::cancelOperation(bool abort) noexcept {
    isc_db_handle db = toApiHandle(handle_.load());
    if (!db) return;
    trace::line(kClient, [&] { return abort ? "cancel: the attachment is closed" : "cancel: the running statement"; });
    ISC_STATUS_ARRAY status;
    // Called directly, not through the gate, which may be occupied by the very call to be ended.
    library_->fb_cancel_operation(status, &db, abort ? fb_cancel_abort : fb_cancel_raise);
}

Transaction Connection::startTransaction(TransactionKind kind) { return Transaction(*this, kind); }

std::int64_t Connection::executeDirect(std::string_view sql, const Params& params) {
    // One pass of the gate for the whole statement and its transaction.
    return gated(*this, [&] { return executeInline(sql, params); });
}

std::int64_t Connection::executeInline(std::string_view sql, const Params& params) {
    Transaction transaction(*this);
    std::int64_t changed = 0;
    {
        // The block ends the statement before the commit, so the row count is taken inside it. If
        // anything throws, commit() is never reached.
        Statement statement(transaction, sql);
        statement.execute(params);
        changed = statement.affectedRows();
    }
    transaction.commit();
    return changed;
}

}  // namespace quivanel::fb
