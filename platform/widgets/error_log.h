#pragma once
// The error log for support: every error the general error report shows is appended to a file,
// with the date and time, the signed-in user, the workstation and the machine, so that support
// can read what happened after the box is gone. A file that would pass its limit (about 1 MB)
// becomes the one ".1" file and a new one starts. The session's secrets (the database password,
// the typed sign-in password) never enter error texts; the log blanks them out all the same.
// Texts are Windows-1252.
#include "platform/widgets/error_description.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quivanel::widgets {

class ErrorLog {
public:
    static constexpr std::uintmax_t kDefaultLimit = 1024 * 1024;

    // An empty file name makes a log that writes nothing.
    explicit ErrorLog(std::filesystem::path file, std::uintmax_t limit = kDefaultLimit);

    // Who works at the program from now on, named in every later entry.
    void setSession(std::string user, std::string workstation);
    // Texts blanked out of every later entry, in any a-z/A-Z case; empty ones are ignored.
    void keepOut(const std::vector<std::string>& secrets);

    // False when the entry could not be written: the report goes on without it.
    bool append(const ErrorDescription& error);

    const std::filesystem::path& file() const { return file_; }
    std::filesystem::path previousFile() const;  // the ".1" file

private:
    std::string entry(const ErrorDescription& error) const;
    void rotateFor(std::uintmax_t entrySize) const;

    std::filesystem::path file_;
    std::uintmax_t limit_;
    std::string user_, workstation_;
    std::vector<std::string> secrets_;  // upper-cased
};

// The program's log: erros.log in the user's application-data folder.
ErrorLog& errorLog();

}  // namespace quivanel::widgets
