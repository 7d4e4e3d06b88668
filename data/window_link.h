#pragma once
// What the data module's handlers need from the supplier window. The window implements it; tests
// implement it without widgets.
#include <string>

namespace quivanel::data {

// The code and trade name of the record that last became current.
struct RememberedSupplier {
    std::string codigoAnterior;        // at most 4 characters
    std::string nomeFantasiaAnterior;  // at most 60 characters
};

class SupplierWindowLink {
public:
    virtual ~SupplierWindowLink() = default;
    virtual void focusEditFormula() = 0;
    virtual bool searchButtonEnabled() const = 0;  // "&Pesquisa" is disabled while searching
    virtual bool validaFornecedor() = 0;           // the save-time validation of the current record
    virtual void voltarCorDBEdit() = 0;            // the edits' colours back after a cancel
    virtual RememberedSupplier& remembered() = 0;
};

}  // namespace quivanel::data
