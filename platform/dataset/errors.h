#pragma once
#include "platform/firebird/error.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace quivanel::ds {

// A refusal that has already told the user why (the validation showed its own box): it ends the
// operation without any further message.
class SilentRefusal : public std::exception {
public:
    const char* what() const noexcept override { return "opera\xE7\xE3o recusada"; }
};

// A misuse or rule of the record set itself (no record to delete, a required field empty...),
// with a Portuguese text for the user.
class DataSetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The row an update was to change is no longer in the table: another user deleted it meanwhile.
class RowDeletedError : public std::runtime_error {
public:
    RowDeletedError()
        : std::runtime_error(
              "O registro foi exclu\xED""do por outro usu\xE1rio enquanto era editado. Cancele a edi\xE7\xE3o para "
              "ver os dados atuais.") {}
};

// The database refused a change when it was applied; the change was rolled back and taken back
// into the record set, where the user can correct it.
class ApplyError : public std::runtime_error {
public:
    ApplyError(const std::string& message, std::optional<fb::Error> cause, bool rowDeleted = false)
        : std::runtime_error(message), cause_(std::move(cause)), rowDeleted_(rowDeleted) {}
    const std::optional<fb::Error>& cause() const { return cause_; }
    // The refused change was an update of a row another user had deleted (no database error).
    bool rowDeleted() const { return rowDeleted_; }

private:
    std::optional<fb::Error> cause_;
    bool rowDeleted_;
};

}  // namespace quivanel::ds
