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
namespace quivanel::window {
class MarkableEdit;
class ValidationFeedback;
}  // namespace quivanel::window

namespace quivanel::data {

class TDM;

// What the validation needs from the supplier window.
class SaveValidationView {
public:
    enum class Edit { EditFormula, DBEdit1, DBEdit12 };
    virtual ~SaveValidationView() = default;
    virtual window::ValidationFeedback& feedback() = 0;
    virtual window::MarkableEdit& markable(Edit edit) = 0;
    virtual void VoltarCorDBEdit() = 0;
    virtual std::string cnpjEditText() = 0;  // what the CNPJ edit shows, without its mask literals
    virtual void showNotice() = 0;           // "Atualizando dados, aguarde...", painted before returning
    virtual void hideNotice() = 0;
    virtual RememberedSupplier& remembered() = 0;
};

// The tables that record a supplier by its trade name, in the order they are updated, with the
// message shown when one of them cannot be.
struct PropagationTable {
    const char* table;
    const char* failureMessage;
};
extern const PropagationTable kPropagationTables[5];

// True when the current record of DM.Fornecedor may be stored.
bool ValidaFornecedor(TDM& dm, const config::SuiteConfig& config, SaveValidationView& view);

}  // namespace quivanel::data
