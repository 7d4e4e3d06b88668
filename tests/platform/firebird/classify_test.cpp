// The error kinds the program reacts to, from the engine codes Firebird 3 really reports.
#include "platform/firebird/error.h"

#include <gtest/gtest.h>
#include <ibase.h>

namespace quivanel::fb {
namespace {

struct Case {
    const char* situation;
    std::vector<long> codes;
    ErrorKind expected;
};

TEST(Classify, ByTheWholeStatusVector) {
    const Case cases[] = {
        {"duplicate primary key", {isc_unique_key_violation, 335545072 /* isc_idx_key_value */}, ErrorKind::UniqueViolation},
        {"row changed by a transaction that committed", {isc_deadlock, isc_update_conflict, isc_concurrent_transaction},
         ErrorKind::UpdateConflict},
        {"table reserved, no wait", {isc_lock_conflict}, ErrorKind::LockConflict},
        {"no server listening", {isc_network_error, isc_net_connect_err}, ErrorKind::Unavailable},
        {"unknown host", {isc_network_error, isc_net_lookup_err, 335544706 /* isc_host_unknown */},
         ErrorKind::Unavailable},
        {"database file missing", {isc_io_error, isc_io_open_err}, ErrorKind::Unavailable},
        {"attach to a stalled server timed out", {isc_connect_reject}, ErrorKind::Unavailable},
        {"server process killed, next statement", {isc_net_read_err}, ErrorKind::ConnectionLost},
        {"server process killed, commit", {isc_net_write_err}, ErrorKind::ConnectionLost},
        {"attachment shut down (gfix -shut, or ended by another)", {isc_att_shutdown}, ErrorKind::ConnectionLost},
        {"handle the client itself shut down", {isc_bad_db_handle}, ErrorKind::ConnectionLost},
        {"database shut down, attaching", {isc_shutdown}, ErrorKind::DatabaseShutDown},
        {"database shutdown in progress", {isc_shutinprog}, ErrorKind::DatabaseShutDown},
        {"file that is not a database", {isc_bad_db_format}, ErrorKind::NotADatabase},
        {"database of another version", {isc_wrong_ods}, ErrorKind::NotADatabase},
        {"update on a read-only database", {isc_read_only_database}, ErrorKind::ReadOnlyDatabase},
        {"statement cancelled", {isc_cancelled}, ErrorKind::NoAnswer},
        {"no privilege on a table is no file error", {isc_no_priv}, ErrorKind::Other},
        {"network error after attach", {isc_network_error}, ErrorKind::ConnectionLost},
        {"wrong password", {isc_login}, ErrorKind::LoginRefused},
        {"syntax error", {335544569 /* isc_dsql_error */, 335544634 /* isc_dsql_token_unk_err */}, ErrorKind::Other},
        {"nothing", {}, ErrorKind::Other},
    };
    for (const Case& c : cases) EXPECT_EQ(classify(c.codes), c.expected) << c.situation;
}

}  // namespace
}  // namespace quivanel::fb
