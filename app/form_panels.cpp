/*
 * Lays the search and table panels over the formulas panel and keeps the controls beneath in step
 * with them. Building must come first: it makes the cover, both panels and the progress label, and
 * connects the buttons, while binding then gives both panels the supplier data source. Showing or
 * hiding a registered panel leads to a cover update through its event hooks, so the click handlers
 * need not ask for one.
 */
#include "app/form_formulas.h"

#include "app/event_hook.h"
#include "data/udm.h"
#include "platform/text/cp1252.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/message_service.h"
#include "window/duplicates_panel.h"
#include "window/format_batch.h"
#include "window/panel_cover.h"
#include "window/panel_geometry.h"
#include "window/history_panel.h"
#include "window/search_panel.h"
#include "window/table_panel.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <string>
#include <utility>

namespace quivanel::app {

void TFormFormulas::buildSearchAndTablePanels() {
    // The list is built anew at each call, so a panel made later, such as the history on its first
    // click, is included without registering it; until then its entry is a pair of nulls. The
    // first two entries are read unchecked, so both panels must exist before the cover first asks.
    cover_ = std::make_unique<window::PanelCover>(*PainelDeFormulas, [this] {
        return std::vector<window::PanelCover::Panel>{
            {PainelPesquisa, PainelPesquisa->Edit1},
            {PainelGrade, PainelGrade->DBGrid2},
            {PainelDuplicados, PainelDuplicados ? PainelDuplicados->GradeDuplicados : nullptr},
            {PainelHistorico, PainelHistorico ? PainelHistorico->GradeHistorico : nullptr}};
    });
    // Made in this order, the table panel lies above the search panel.
    PainelPesquisa = new window::SearchPanel(PainelDeFormulas);
    PainelGrade = new window::TablePanel(PainelDeFormulas);

    PainelProgresso = new QLabel(this);
    PainelProgresso->setObjectName("PainelProgresso");
    PainelProgresso->setAlignment(Qt::AlignCenter);
    PainelProgresso->setFrameStyle(QFrame::Panel | QFrame::Raised);
    PainelProgresso->setFont(widgets::vclFont("MS Sans Serif", 13, true));
    PainelProgresso->setAutoFillBackground(true);
    PainelProgresso->hide();

    // HabilitaBotoes enables the buttons without regard to what lies over them, so the cover is
    // updated after it, not before.
    PainelPesquisa->onLeave = [this] {
        HabilitaBotoes();
        updateCoveredControls(PainelPesquisa);
        EditFormula->setFocus(Qt::OtherFocusReason);
    };
    coverWhileShown(PainelPesquisa);
    coverWhileShown(PainelGrade);
    connect(BotPesquisa, &QPushButton::clicked, this, [this] { BotPesquisaClick(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void TFormFormulas::bindSearchAndTablePanels(data::TDM& dm) {
    PainelPesquisa->bind(&dm.DS_Forneced);
    PainelGrade->bind(&dm.DS_Forneced);
}

void TFormFormulas::DesabilitaBotoes() { enableButtons(false); }

void TFormFormulas::HabilitaBotoes() { enableButtons(true); }

// "Duplicados" and "Importar NF-e" are enabled and disabled with "Formatar Nomes".
void TFormFormulas::enableButtons(bool enabled) {
    // BitBtn3 is not in the list, so a search does not disable it here. Two that are carry others
    // along: BitBtn2's change re-evaluates the history button, and BotImportarNFe's is passed on
    // to the invoice list.
    for (QWidget* w : {static_cast<QWidget*>(DBNavigator4), static_cast<QWidget*>(BotPesquisa),
                       static_cast<QWidget*>(BitBtn2), static_cast<QWidget*>(BotDuplicados), static_cast<QWidget*>(BotImportarNFe),
                       static_cast<QWidget*>(BotSairFormulas)})
        w->setEnabled(enabled);
}

void TFormFormulas::coverWhileShown(QWidget* panel) {
    // When the window is hidden, the panel gets a Hide event with isHidden() still false: shown is
    // false too, and nothing is done.
    auto shownOrHidden = [this, panel](bool shown) {
        // Only the panel's own showing and hiding count, not the window's.
        if (panel->isHidden() == shown) return false;
        updateCoveredControls();
        // "Voltar" over the search: the search goes on where it was.
        if (!shown && panel != PainelPesquisa && !PainelPesquisa->isHidden())
            PainelPesquisa->Edit1->setFocus(Qt::OtherFocusReason);
        return false;
    };
    onEvent(panel, QEvent::Show, [shownOrHidden](QEvent*) { return shownOrHidden(true); });
    onEvent(panel, QEvent::Hide, [shownOrHidden](QEvent*) { return shownOrHidden(false); });
}

void TFormFormulas::updateCoveredControls(const QWidget* leaving) { cover_->update(leaving); }

void TFormFormulas::BotPesquisaClick() {
    PainelPesquisa->setGeometry(window::kSearchPanelGeometry);
    PainelPesquisa->show();
    PainelPesquisa->Edit1->setFocus(Qt::OtherFocusReason);
    // Comes after the focus has moved: Qt pushes the focus on to another widget when the one
    // holding it is disabled.
    DesabilitaBotoes();
}

void TFormFormulas::BitBtn3Click() {
    PainelGrade->setGeometry(window::kTablePanelGeometry);
    PainelGrade->show();
}

void TFormFormulas::BitBtn2Click() {
    if (!dm_) return;
    // The label is hidden before either box opens: in this callback on an error, below on success.
    const bool done = dm_->FormatarNomes(window::progressShownOn(*PainelProgresso), [this](const std::exception& error) {
        PainelProgresso->hide();
        messages_.errorReport(error);  // nothing is shown for the validation's own refusal
    });
    if (!done) return;
    PainelProgresso->hide();
    messages_.plain("Pronto");
}

}  // namespace quivanel::app
