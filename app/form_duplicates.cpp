/*
 * Opens the panel that looks for duplicate suppliers, built on the first click and kept for later
 * ones, with a new search at each click.
 */
#include "app/form_formulas.h"

#include "data/udm.h"
#include "window/duplicates_panel.h"
#include "window/panel_geometry.h"

#include <QPushButton>
#include <QTableView>

namespace quivanel::app {

void TFormFormulas::BotDuplicadosClick() {
    // Until bindData has run there is no connection to search with.
    if (!dm_) return;
    if (!PainelDuplicados) {
        PainelDuplicados = new window::DuplicatesPanel(PainelDeFormulas, dm_->SQLConnection1, dm_->Fornecedor);
        PainelDuplicados->setGeometry(window::kTablePanelGeometry);
        // The search and table panels open beneath it: it makes way for them.
        for (QPushButton* opener : {BotPesquisa, BitBtn3})
            connect(opener, &QPushButton::clicked, PainelDuplicados, &QWidget::hide);
        coverWhileShown(PainelDuplicados);
    }
    PainelDuplicados->show();
    // Panels made or raised since the last opening would otherwise lie above it.
    PainelDuplicados->raise();
    PainelDuplicados->GradeDuplicados->setFocus(Qt::OtherFocusReason);
    PainelDuplicados->procuraDuplicados();
}

}  // namespace quivanel::app
