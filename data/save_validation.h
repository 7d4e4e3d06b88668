#pragma once
// The check every supplier passes before it is stored: both names required, cleaned and the trade
// name normalised, a valid and unique CNPJ (unless the configuration switches the check off), a
// unique trade name; and, when an existing supplier's trade name changed, the new name carried
// into the suite's tables that record suppliers by trade name.
#include "data/window_link.h"

#include <string>

namespace quivanel::config {
struct SuiteConfig;
}
namespace quivanel::fb {
class Error;
}

namespace quivanel::data {

class StoreTransaction;
class TDM;

// A failure of the database as a whole (out of reach, not answering, shut down, not writable, its
// disk full) rather than of the statement that met it: every later statement would fail the same
// way. So is a wait the user cancelled: the store stops there, with one message.
bool databaseOutOfReach(const fb::Error& error);

// True when the current record of DM.Fornecedor may be stored. The data module's before-store
// runs it once `store` has begun: the checks read where `store` says, the trade name is carried
// in the store's transaction, and a refusal undoes through `store` what the store wrote. The
// problems have been shown and marked on `view` when it is false.
bool ValidaFornecedor(TDM& dm, StoreTransaction& store, const config::SuiteConfig& config, SupplierWindowLink& view);

}  // namespace quivanel::data
