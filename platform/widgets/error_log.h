#pragma once
// The error log for support: every error the general error report shows is appended to a file,
// with the date and time, the signed-in user, the workstation and the machine, so that support
// can read what happened after the box is gone. A file that would pass its limit (about 1 MB)
// becomes the one ".1" file and a new one starts. The session's secrets (the database password,
// the typed sign-in password) never enter error texts, so the log writes every text as it stands:
// masking a password wherever its letters occur would change the engine's texts and reveal it.
// Texts are Windows-1252.
#include "platform/widgets/error_description.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace quivanel::widgets {

class ErrorLog {
public:
    static constexpr std::uintmax_t kDefaultLimit = 1024 * 1024;

    // An empty file name makes a log that writes nothing.
    explicit ErrorLog(std::filesystem::path file, std::uintmax_t limit = kDefaultLimit);

    // Who works at the program from now on, named in every later entry.
    void setSession(std::string user, std::string workstation);

    // False when the entry could not be written: the report goes on without it. The log's folder
    // and file are made for their owner alone, and a symbolic link in the file's place is refused.
    bool append(const ErrorDescription& error);
    // After an append refused a symbolic link: what the user is told, naming the file (empty
    // otherwise). Windows-1252.
    std::string refusal() const;

    const std::filesystem::path& file() const { return file_; }
    std::filesystem::path previousFile() const;  // the ".1" file

private:
    std::string entry(const ErrorDescription& error) const;
    void rotateFor(std::uintmax_t entrySize) const;

    std::filesystem::path file_;
    std::uintmax_t limit_;
    std::string user_, workstation_;
    bool refusedLink_ = false;
};

// The program's log: erros.log in the user's application-data folder.
ErrorLog& errorLog();

}  // namespace quivanel::widgets
