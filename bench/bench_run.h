#pragma once
// What every supplier benchmark shares: timing a reading, the median of the rounds, and the run
// itself on a private database filled with the suppliers.
#include "platform/firebird/connection.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace quivanel::bench {

// Milliseconds `read` took; throws when it did not return every supplier.
double millisecondsOf(const std::function<std::size_t()>& read);
// Milliseconds `work` took.
double elapsedMs(const std::function<void()>& work);
double median(std::vector<double> values);

using Compare = std::function<void(const char* label, const fb::ConnectionSettings& settings)>;

// The main of a benchmark run as `NAME TEMPLATE.fdb [HOST/PORT PASSWORD]`: copies TEMPLATE.fdb
// (the schema database the build makes) into a private folder, fills it with the suppliers, calls
// `compare` on it embedded and, with a server, over the network as SYSDBA; removes the copy.
// Returns the exit status.
int runOnSuppliers(int argc, char** argv, const Compare& compare);

}  // namespace quivanel::bench
