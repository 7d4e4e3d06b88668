#pragma once
// One attachment to a Firebird/InterBase database through a client library chosen at run time.
// It attaches by itself on first use and stays attached. When a call fails because the attachment
// is gone, the connection forgets it, so that the next use attaches anew; the failing call still
// reports its error and nothing is retried behind the caller's back.
#include "platform/firebird/statement_cache.h"
#include "platform/firebird/transaction.h"
#include "platform/firebird/value.h"
#include "platform/os/platform_names.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace quivanel::fb {

class CallGate;
class ClientLibrary;

// The longest user and role name, in bytes, that Firebird 3 accepts: a longer user name makes
// the 3.0.11 server abort at the attach (taking every attachment with it), so none is sent.
inline constexpr std::size_t kLongestUserName = 31;

struct ConnectionSettings {
    std::string vendorLib{os::kThisPlatform.clientLibrary};  // file name (system search) or path of the client library
    std::string database;                        // "host:path", "host/port:path", or ":path" / "path" for embedded
    std::string userName;                        // empty: no user name is sent (embedded engine)
    std::string password;                        // never logged nor put into an error
    std::string roleName;
    std::string charset = "WIN1252";
    int dialect = 3;
    bool waitOnLocks = true;  // read committed, record versions, wait on locks
    // How long attaching waits for a server that accepts the network connection but does not
    // answer (a stalled server); an attach cannot be cancelled, so this is its way out.
    int connectTimeoutSeconds = 15;
};

class Connection {
public:
    explicit Connection(ConnectionSettings settings = {});
    ~Connection();  // detaches; never throws
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Settings can change only while detached.
    ConnectionSettings& settings() { return settings_; }
    const ConnectionSettings& settings() const { return settings_; }

    bool connected() const;
    void open();   // loads the library when needed and attaches; nothing when attached already
    void close();  // detaches; never throws

    // A transaction of the kind asked (read committed, writing, by default), attaching first when
    // needed.
    Transaction startTransaction(TransactionKind kind = TransactionKind::ReadWrite);

    // Runs one statement in a transaction of its own, committed when it succeeds, rolled back when
    // it fails. Returns the number of rows it changed.
    std::int64_t executeDirect(std::string_view sql, const Params& params = {});

    // A statement that sets up the session (a context a trigger reads), run on every attachment
    // right after it is made, and at once when attached now. It lives as long as the attachment,
    // so a re-attach must run it again. A failure is traced, never reported: the work the
    // attachment was made for goes on. Empty: none.
    void setSessionStatement(std::string sql, Params params);

    // Called by transactions and statements when the server reports the attachment gone.
    void forgetLostAttachment() noexcept;

    // The gate every blocking call of this connection passes (none: inline). It must outlive the
    // connection.
    void setGate(CallGate* gate) { gate_ = gate; }
    CallGate* gate() const { return gate_; }

    // From another thread than the one waiting: asks the server to cancel the statement running
    // on this attachment (it then fails with isc_cancelled), or, with `abort`, closes the
    // client's side of the attachment, which ends a call waiting on a server that does not answer
    // at all. Nothing when not attached; never throws.
    void cancelOperation(bool abort) noexcept;

    // Internal handles, for Transaction and Statement.
    const ClientLibrary& library() const { return *library_; }
    std::uintptr_t handle() const { return handle_.load(); }
    std::uint64_t generation() const { return generation_; }
    // The prepared statements not in use on this attachment, for Statement.
    StatementCache& statements() { return statements_; }

private:
    void attach();
    void detach(bool freeStatements) noexcept;
    std::int64_t executeInline(std::string_view sql, const Params& params);
    void runSessionStatement() noexcept;
    ConnectionSettings settings_;
    std::string sessionSql_;
    Params sessionParams_;
    std::shared_ptr<ClientLibrary> library_;
    CallGate* gate_ = nullptr;
    std::atomic<std::uintptr_t> handle_{0};  // isc_db_handle; read by cancelOperation from another thread
    std::uint64_t generation_ = 0;  // grows with each attach, so stale transactions are known
    StatementCache statements_;
};

}  // namespace quivanel::fb
