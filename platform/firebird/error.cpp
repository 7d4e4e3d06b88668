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

std::vector<long> codesOf(const ISC_STATUS* status) {
    std::vector<long> codes;
    // Clusters of (kind, value); a counted string takes two values. Warnings after the errors
    // are not part of the failure.
    for (int i = 0; i < ISC_STATUS_LENGTH - 1 && status[i] != isc_arg_end && status[i] != isc_arg_warning;) {
        const ISC_STATUS kind = status[i];
        if (kind == isc_arg_gds) codes.push_back(static_cast<long>(status[i + 1]));
        i += kind == isc_arg_cstring ? 3 : 2;
    }
    return codes;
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

}  // namespace

Error::Error(ErrorKind kind, std::string context, std::string serverText, std::vector<long> codes)
    : std::runtime_error(message(context, serverText)),
      kind_(kind),
      context_(std::move(context)),
      serverText_(std::move(serverText)),
      codes_(std::move(codes)) {}

bool Error::hasCode(long code) const { return std::find(codes_.begin(), codes_.end(), code) != codes_.end(); }

ErrorKind classify(const std::vector<long>& codes) {
    auto any = [&](std::initializer_list<long> wanted) {
        return std::any_of(codes.begin(), codes.end(), [&](long c) {
            return std::find(wanted.begin(), wanted.end(), c) != wanted.end();
        });
    };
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
    if (any({isc_cancelled})) return ErrorKind::NoAnswer;
    if (any({isc_shutdown, isc_shutinprog})) return ErrorKind::DatabaseShutDown;
    if (any({isc_bad_db_format, isc_wrong_ods})) return ErrorKind::NotADatabase;
    if (any({isc_read_only_database})) return ErrorKind::ReadOnlyDatabase;
    if (any({isc_io_open_err, isc_unavailable, isc_connect_reject})) return ErrorKind::Unavailable;
    return ErrorKind::Other;
}

Error toError(const ClientLibrary& library, const ISC_STATUS* status, std::string context) {
    std::vector<long> codes = codesOf(status);
    const ErrorKind kind = classify(codes);
    return Error(kind, std::move(context), interpret(library, status), std::move(codes));
}

void raise(Connection& connection, const ISC_STATUS* status, std::string context) {
    Error error = toError(connection.library(), status, std::move(context));
    if (error.kind() == ErrorKind::ConnectionLost) connection.forgetLostAttachment();
    throw error;
}

}  // namespace quivanel::fb
