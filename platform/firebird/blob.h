#pragma once
// BLOBs written and read whole, in segments: a scanned document of several megabytes goes into a
// statement as the id of a BLOB written first in the same transaction.
#include "platform/firebird/value.h"

#include <string>
#include <string_view>

namespace quivanel::fb {

class Transaction;

// Writes `bytes` as a new BLOB of `transaction` (segments of at most 65535 bytes); its id is a
// statement parameter for a BLOB column in the same transaction. Throws Error on failure.
BlobId createBlob(Transaction& transaction, std::string_view bytes);

// The whole BLOB `id`, byte for byte.
std::string readBlob(Transaction& transaction, const BlobId& id);

}  // namespace quivanel::fb
