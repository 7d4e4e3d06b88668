#include "platform/firebird/error.h"

#include "platform/firebird/connection.h"
#include "platform/firebird/status.h"

#include <algorithm>
#include <initializer_list>

namespace quivanel::fb {
namespace {

std::string message(const std::string& context, const std::string& serverText) {
    return "Erro do banco de dados (" + context + "): " + serverText;
}

std::string interpret(const ClientLibrary& library, const ISC_STATUS* status) {
    std::string text;
    char line[1024];
    const ISC_STATUS* cursor = status;
    while (library.fb_interpret(line, sizeof line, &cursor) > 0) {
        if (!text.empty()) text += '\n';
        text += line;
    }
    return text;
}

bool anyOf(const std::vector<long>& codes, std::initializer_list<long> wanted) {
    return std::any_of(codes.begin(), codes.end(), [&](long c) {
        return std::find(wanted.begin(), wanted.end(), c) != wanted.end();
    });
}

}  // namespace

Error::Error(ErrorKind kind, std::string context, std::string serverText, std::vector<long> codes, std::string file)
    : std::runtime_error(message(context, serverText)),
      kind_(kind),
      context_(std::move(context)),
      serverText_(std::move(serverText)),
      codes_(std::move(codes)),
      file_(std::move(file)) {}

bool Error::hasCode(long code) const { return std::find(codes_.begin(), codes_.end(), code) != codes_.end(); }

StatusCodes readStatus(const std::intptr_t* status) {
    StatusCodes read;
    // Clusters of (kind, value); a counted string takes two values. Warnings after the errors
    // are not part of the failure. An I/O error is followed by the operation and the file.
    for (int i = 0; i < ISC_STATUS_LENGTH - 1 && status[i] != isc_arg_end && status[i] != isc_arg_warning;) {
        const ISC_STATUS kind = status[i];
        if (kind == isc_arg_gds) {
            read.codes.push_back(static_cast<long>(status[i + 1]));
            if (status[i + 1] == isc_io_error && read.file.empty() && i + 5 < ISC_STATUS_LENGTH &&
                status[i + 2] == isc_arg_string && status[i + 4] == isc_arg_string && status[i + 5])
                read.file = reinterpret_cast<const char*>(status[i + 5]);
        }
        i += kind == isc_arg_cstring ? 3 : 2;
    }
    return read;
}

ErrorKind classify(const std::vector<long>& codes) {
    auto any = [&](std::initializer_list<long> wanted) { return anyOf(codes, wanted); };
    // A row changed by another transaction reports isc_deadlock first; an unreachable server
    // reports isc_network_error first and says only in a later code that the connect failed.
    if (any({isc_unique_key_violation, isc_no_dup})) return ErrorKind::UniqueViolation;
    if (any({isc_update_conflict, isc_deadlock, isc_concurrent_transaction})) return ErrorKind::UpdateConflict;
    if (any({isc_lock_conflict})) return ErrorKind::LockConflict;
    if (any({isc_login})) return ErrorKind::LoginRefused;
    if (any({isc_net_connect_err, isc_net_lookup_err})) return ErrorKind::Unavailable;
    // Every way the engine says an attachment is gone: the network (server restarted or
    // killed), the attachment or database shut down, or a handle the client itself shut down.
    if (any({isc_net_read_err, isc_net_write_err, isc_network_error, isc_att_shutdown, isc_conn_lost,
             isc_lost_db_connection, isc_bad_db_handle, isc_net_server_shutdown}))
        return ErrorKind::ConnectionLost;
    // What the server answers when asked to cancel a statement, a lock wait as any other (a
    // server that does not answer leaves the client to cut the attachment: a network error).
    if (any({isc_cancelled})) return ErrorKind::WaitCancelled;
    if (any({isc_shutdown, isc_shutinprog})) return ErrorKind::DatabaseShutDown;
    if (any({isc_bad_db_format, isc_wrong_ods})) return ErrorKind::NotADatabase;
    if (any({isc_read_only_database})) return ErrorKind::ReadOnlyDatabase;
    if (any({isc_already_opened})) return ErrorKind::DatabaseInUse;
    // Writing the database file fails when the file cannot grow: the server's disk is full.
    if (any({isc_io_write_err})) return ErrorKind::DiskFull;
    if (any({isc_unavailable, isc_connect_reject})) return ErrorKind::Unavailable;
    return ErrorKind::Other;
}

ErrorKind classifyAttach(const std::vector<long>& codes) {
    const ErrorKind kind = classify(codes);
    if (kind == ErrorKind::ConnectionLost) return ErrorKind::Unavailable;
    // Opening or reading the file at the location failed: no such file, or a folder there.
    if (kind == ErrorKind::Other && anyOf(codes, {isc_io_open_err, isc_io_read_err})) return ErrorKind::NoDatabaseFile;
    // Refused read-write access when attaching is about the file, not about SQL privileges.
    if (kind == ErrorKind::Other && anyOf(codes, {isc_no_priv})) return ErrorKind::FileNotWritable;
    return kind;
}

Error toError(const ClientLibrary& library, const ISC_STATUS* status, std::string context, Classifier classifier) {
    StatusCodes read = readStatus(status);
    const ErrorKind kind = classifier(read.codes);
    return Error(kind, std::move(context), interpret(library, status), std::move(read.codes), std::move(read.file));
}

void raise(Connection& connection, const ISC_STATUS* status, std::string context) {
    Error error = toError(connection.library(), status, std::move(context));
    if (error.kind() == ErrorKind::ConnectionLost) connection.forgetLostAttachment();
    throw error;
}

}  // namespace quivanel::fb
