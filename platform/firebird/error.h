#pragma once
// Every failure of the database client becomes one Error: what the program was doing, the server's
// own text (all lines of fb_interpret), and the engine codes, from which kind() tells apart the few
// situations the program reacts to. The database password never enters an Error.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace quivanel::fb {

enum class ErrorKind {
    Other,
    ClientLibrary,    // the client library cannot be loaded or lacks an entry point
    LoginRefused,     // user name or password refused
    ConnectionLost,   // the attachment is gone: network error, server gone, attachment shut down or invalid
    UniqueViolation,  // duplicate primary or unique key
    UpdateConflict,   // row changed by another transaction (deadlock / update conflict)
    LockConflict,     // lock conflict on no-wait transaction
    Unavailable,      // server unreachable
    NoDatabaseFile,   // attaching: the server finds no database file at the path (missing, or a folder)
    DatabaseInUse,    // attaching: another program's embedded engine holds the database file
    NotADatabase,     // the file is not a database (or one of another version)
    ReadOnlyDatabase, // the database is set read-only
    FileNotWritable,  // the server may not write the database file
    DatabaseShutDown, // the database is shut down or being shut down
    DiskFull,         // the server could not write the database file (its disk full)
    WaitCancelled,    // the server ended a waiting statement at the user's request: it did answer
    NoAnswer,         // the server did not answer and the wait was cancelled
};

class Error : public std::runtime_error {
public:
    Error(ErrorKind kind, std::string context, std::string serverText, std::vector<long> codes = {},
          std::string file = {});

    ErrorKind kind() const { return kind_; }
    const std::string& context() const { return context_; }       // "attach", "prepare", "fetch", ...
    const std::string& serverText() const { return serverText_; }  // Windows-1252, lines joined by "\n"
    const std::vector<long>& codes() const { return codes_; }      // engine codes in status-vector order
    bool hasCode(long code) const;
    // The file an I/O error of the engine names, as the server sees it; empty for other errors.
    const std::string& file() const { return file_; }

private:
    ErrorKind kind_;
    std::string context_;
    std::string serverText_;
    std::vector<long> codes_;
    std::string file_;
};

// What a status vector holds for classifying: its engine codes in order (warnings after the
// errors left out) and the file named by its first I/O error.
struct StatusCodes {
    std::vector<long> codes;
    std::string file;
};
StatusCodes readStatus(const std::intptr_t* status);  // an ISC_STATUS vector

// Classifies by the whole list of engine codes, not by the first alone.
ErrorKind classify(const std::vector<long>& codes);
// The same for a failed attach, where nothing was attached yet: a network failure means the
// server cannot be reached, and an I/O error is about the file the database location names.
ErrorKind classifyAttach(const std::vector<long>& codes);

}  // namespace quivanel::fb
