#pragma once
// What the data module needs from the supplier window: its handlers move the focus, give the
// edits their colours back and keep the remembered pair; its save-time validation marks edits,
// reads the CNPJ edit and shows the notice while names are carried over. The window implements
// it; tests implement it without widgets.
#include <string>

namespace quivanel::window {
class MarkableEdit;
class ValidationFeedback;
}  // namespace quivanel::window

namespace quivanel::data {

// The code and trade name of the record that last became current.
struct RememberedSupplier {
    std::string codigoAnterior;        // at most 4 characters
    std::string nomeFantasiaAnterior;  // at most 60 characters
};

class SupplierWindowLink {
public:
    enum class Edit { EditFormula, DBEdit1, DBEdit12, DBEdit13 };  // the edits the validation marks
    virtual ~SupplierWindowLink() = default;
    virtual void focusEditFormula() = 0;
    virtual bool searchButtonEnabled() const = 0;  // "&Pesquisa" is disabled while searching
    virtual void VoltarCorDBEdit() = 0;            // the edits' colours back (a cancel, a new pass)
    virtual RememberedSupplier& remembered() = 0;
    virtual window::ValidationFeedback& feedback() = 0;
    virtual window::MarkableEdit& markable(Edit edit) = 0;
    virtual std::string cnpjEditText() = 0;  // what the CNPJ edit shows, without its mask literals
    virtual void showNotice() = 0;           // "Atualizando dados, aguarde...", painted before returning
    virtual void hideNotice() = 0;
};

}  // namespace quivanel::data
