#pragma once
// What the data module and the store's validation reach of the supplier window: its edits and
// their marks, the "aguarde" notice, "&Pesquisa"'s state, and the remembered pair and validation
// state that the window holds as values of the session.
#include "data/window_link.h"

namespace quivanel::app {

class TFormFormulas;

class FormWindowLink final : public data::SupplierWindowLink {
public:
    explicit FormWindowLink(TFormFormulas& form) : form_(form) {}

    void focusEditFormula() override;
    bool searchButtonEnabled() const override;
    void VoltarCorDBEdit() override;
    data::RememberedSupplier& remembered() override;
    window::ValidationFeedback& feedback() override;
    window::MarkableEdit& markable(Edit edit) override;
    std::string cnpjEditText() override;
    void showNotice() override;
    void hideNotice() override;

private:
    TFormFormulas& form_;
};

}  // namespace quivanel::app
