#include "app/form_formulas.h"

#include "app/event_hook.h"
#include "data/udm.h"
#include "window/nfe_import.h"

#include <QPushButton>

namespace quivanel::app {

void TFormFormulas::bindNfeImport(data::TDM& dm) {
    ImportacaoNFe = new window::NfeImport(this, dm.Fornecedor);
    // The list of invoices takes none while the button could not be pressed (the search open, a
    // panel over the edits).
    onEvent(BotImportarNFe, QEvent::EnabledChange, [this](QEvent*) {
        if (window::NfeFileList* list = ImportacaoNFe->list()) list->BotImportar->setEnabled(BotImportarNFe->isEnabled());
        return false;
    });
}

void TFormFormulas::BotImportarNFeClick() {
    if (ImportacaoNFe) ImportacaoNFe->importar();
}

}  // namespace quivanel::app
