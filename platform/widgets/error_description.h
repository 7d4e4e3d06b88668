#pragma once
// What the general error report tells the user about an error: one Portuguese sentence saying
// what happened and what to do, and the details (the server's own text) for whoever supports
// the installation. Windows-1252.
#include <exception>
#include <optional>
#include <string>

namespace quivanel::widgets {

struct ErrorDescription {
    std::string sentence;
    std::string details;  // may be empty
};

// Nothing for a refusal that has already told the user why (ds::SilentRefusal).
std::optional<ErrorDescription> describeError(const std::exception& error);

}  // namespace quivanel::widgets
