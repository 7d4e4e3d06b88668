// The error kinds the program reacts to, from the engine codes Firebird 3 really reports.
#include "platform/firebird/error.h"

#include <gtest/gtest.h>
#include <ibase.h>

#include <initializer_list>

namespace quivanel::fb {
namespace {

// One line of a table: the engine codes in the order they are reported, and the kind expected from
// them together.
struct Case {
    const char* situation;
    std::vector<long> codes;
    ErrorKind expected;
};

// The first code alone does not decide. isc_network_error by itself means a lost connection, but
// followed by isc_net_connect_err it means that the server could not be reached. In the same way
// isc_deadlock followed by isc_update_conflict is an update conflict. An empty list gives Other.
TEST(Classify, ByTheWholeStatusVector) {
    const Case cases[] = {
        {"duplicate primary key", {isc_unique_key_violation, 335545072 /* isc_idx_key_value */}, ErrorKind::UniqueViolation},
        {"row changed by a transaction that committed", {isc_deadlock, isc_update_conflict, isc_concurrent_transaction},
         ErrorKind::UpdateConflict},
        {"table reserved, no wait", {isc_lock_conflict}, ErrorKind::LockConflict},
        {"no server listening", {isc_network_error, isc_net_connect_err}, ErrorKind::Unavailable},
        {"unknown host", {isc_network_error, isc_net_lookup_err, 335544706 /* isc_host_unknown */},
         ErrorKind::Unavailable},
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
        {"no privilege on a table is no file error", {isc_no_priv}, ErrorKind::Other},
        {"network error after attach", {isc_network_error}, ErrorKind::ConnectionLost},
        {"wrong password", {isc_login}, ErrorKind::LoginRefused},
        {"syntax error", {335544569 /* isc_dsql_error */, 335544634 /* isc_dsql_token_unk_err */}, ErrorKind::Other},
        {"a read failing after attach is no missing file", {isc_io_error, isc_io_read_err}, ErrorKind::Other},
        {"nothing", {}, ErrorKind::Other},
    };
    // A failed expectation does not stop the loop, so one run shows every situation that is
    // classified wrongly.
    for (const Case& c : cases) EXPECT_EQ(classify(c.codes), c.expected) << c.situation;
}

// Before an attach there is no connection to lose, so some codes change their meaning:
// isc_net_read_err is ConnectionLost in the test above and Unavailable here, and isc_no_priv turns
// from Other into FileNotWritable. A refused login and a shut down database keep their kinds.
TEST(Classify, AttachingByWhatNothingAttachedMeans) {
    const Case cases[] = {
        {"the server gone before the attach", {isc_net_read_err}, ErrorKind::Unavailable},
        {"no read-write access to the file", {isc_no_priv}, ErrorKind::FileNotWritable},
        {"wrong password", {isc_login}, ErrorKind::LoginRefused},
        {"database shut down", {isc_shutdown}, ErrorKind::DatabaseShutDown},
    };
    for (const Case& c : cases) EXPECT_EQ(classifyAttach(c.codes), c.expected) << c.situation;
}

// Status vectors as Firebird 3.0.11 gave them here (server_test.cpp and engine_result_test.cpp
// meet the file, disk, lock-wait and second-program cases live): through the server the system's
// error comes as text, on the embedded engine as its number.
struct Captured {
    const char* situation;
    // The raw vector as the client library fills it: a type tag followed by its value, repeated
    // until isc_arg_end. A vector without that end mark would be read past its last element.
    std::vector<ISC_STATUS> vector;
    // Chooses the classifier, since the same codes can mean something else once a connection
    // exists.
    bool attaching;
    ErrorKind expected;
    // The path expected out of the vector, or an empty string when the error names no file.
    const char* file;
};

// Stores the address of the text in a status element, as the engine does for string arguments.
// Nothing is copied, so the text must live as long as the vector; the string literals used here
// do.
ISC_STATUS text(const char* s) { return reinterpret_cast<ISC_STATUS>(s); }

TEST(Classify, StatusVectorsCapturedOnFirebird3) {
    // Each path serves twice, as an argument inside a vector and as the file name expected from
    // it.
    const char* missing = "/srv/dados/nao-existe.fdb";
    const char* folder = "/srv/dados/uma-pasta.fdb";
    const char* full = "/mnt/cheio/quivanel.fdb";
    // After isc_io_error come two strings, first the operation and then the file, so for "open"
    // and the missing path the second is the one expected. The server and embedded forms of one
    // failure must give one kind: "No space left on device" and the number 28 are both DiskFull.
    // In the last case 42 is a number argument and not an error code, and the isc_io_write_err
    // behind isc_arg_warning must not turn the update conflict into a disk error.
    const Captured cases[] = {
        {"database file missing, through the server",
         {isc_arg_gds, isc_io_error, isc_arg_string, text("open"), isc_arg_string, text(missing), isc_arg_gds,
          isc_io_open_err, isc_arg_string, text("No such file or directory"), isc_arg_end},
         true, ErrorKind::NoDatabaseFile, missing},
        {"database file missing, embedded",
         {isc_arg_gds, isc_io_error, isc_arg_string, text("open"), isc_arg_string, text(missing), isc_arg_gds,
          isc_io_open_err, isc_arg_unix, 2, isc_arg_end},
         true, ErrorKind::NoDatabaseFile, missing},
        {"a folder where the database file should be",
         {isc_arg_gds, isc_io_error, isc_arg_string, text("read"), isc_arg_string, text(folder), isc_arg_gds,
          isc_io_read_err, isc_arg_string, text("Is a directory"), isc_arg_end},
         true, ErrorKind::NoDatabaseFile, folder},
        {"disk full at the commit, through the server",
         {isc_arg_gds, isc_io_error, isc_arg_string, text("write"), isc_arg_string, text(full), isc_arg_gds,
          isc_io_write_err, isc_arg_string, text("No space left on device"), isc_arg_end},
         false, ErrorKind::DiskFull, full},
        {"disk full at the commit, embedded",
         {isc_arg_gds, isc_io_error, isc_arg_string, text("write"), isc_arg_string, text(full), isc_arg_gds,
          isc_io_write_err, isc_arg_unix, 28, isc_arg_end},
         false, ErrorKind::DiskFull, full},
        {"a lock wait the server cancelled when asked", {isc_arg_gds, isc_cancelled, isc_arg_end}, false,
         ErrorKind::WaitCancelled, ""},
        {"a statement on a stalled server, its attachment cut by the client",
         {isc_arg_gds, isc_net_read_err, isc_arg_end}, false, ErrorKind::ConnectionLost, ""},
        {"embedded database another program holds open",
         {isc_arg_gds, isc_io_error, isc_arg_string, text("lock"), isc_arg_string, text(missing), isc_arg_gds,
          isc_already_opened, isc_arg_end},
         true, ErrorKind::DatabaseInUse, missing},
        {"a user name of 32 characters: the server aborted", {isc_arg_gds, isc_connect_reject, isc_arg_end}, true,
         ErrorKind::Unavailable, ""},
        {"row changed meanwhile, warnings after it",
         {isc_arg_gds, isc_deadlock, isc_arg_gds, isc_update_conflict, isc_arg_gds, isc_concurrent_transaction,
          isc_arg_number, 42, isc_arg_warning, isc_io_write_err, isc_arg_end},
         false, ErrorKind::UpdateConflict, ""},
    };
    for (const Captured& c : cases) {
        // Both classifiers receive only the codes, so whatever the strings and system numbers have
        // to tell must be taken out of the vector in this step.
        const StatusCodes read = readStatus(c.vector.data());
        EXPECT_EQ(c.attaching ? classifyAttach(read.codes) : classify(read.codes), c.expected) << c.situation;
        // Checked for every case, so a path wrongly taken from an error that names no file fails
        // as well.
        EXPECT_EQ(read.file, c.file) << c.situation;
    }
}

}  // namespace
}  // namespace quivanel::fb
