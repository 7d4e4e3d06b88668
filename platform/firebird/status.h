#pragma once
// Turning a failed call's status vector into an Error. Internal to the client layer.
#include "platform/firebird/client_library.h"
#include "platform/firebird/error.h"

#include <string>

namespace quivanel::fb {

class Connection;

using Classifier = ErrorKind (*)(const std::vector<long>& codes);

// The Error of a failed call: every line of the server's text and every engine code.
Error toError(const ClientLibrary& library, const ISC_STATUS* status, std::string context,
              Classifier classifier = classify);

// Throws the error of a failed call on an attachment. When it says the attachment is gone, the
// connection forgets it first, so that its next use attaches anew.
[[noreturn]] void raise(Connection& connection, const ISC_STATUS* status, std::string context);

}  // namespace quivanel::fb
