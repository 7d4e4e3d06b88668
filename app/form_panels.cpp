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
#include "window/history_panel.h"
#include "window/search_panel.h"
#include "window/table_panel.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>

namespace quivanel::app {
namespace {

const QRect kSearchPanelGeometry(31, 80, 717, 449);
const QRect kTablePanelGeometry(8, 64, 764, 487);

// Painting the progress costs a pass of the event loop: a few times a second is enough to watch.
constexpr std::chrono::milliseconds kProgressPaintInterval(100);

}  // namespace

void TFormFormulas::buildSearchAndTablePanels() {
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
    for (QWidget* w : {static_cast<QWidget*>(DBNavigator4), static_cast<QWidget*>(BotPesquisa),
                       static_cast<QWidget*>(BitBtn2), static_cast<QWidget*>(BotDuplicados), static_cast<QWidget*>(BotImportarNFe),
                       static_cast<QWidget*>(BotSairFormulas)})
        w->setEnabled(enabled);
}

void TFormFormulas::coverWhileShown(QWidget* panel) {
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

void TFormFormulas::updateCoveredControls(const QWidget* leaving) {
    // Siblings lower in the stack than a shown panel, where the panel lies over them, with the
    // control of that panel that takes the focus from them.
    struct Cover { QWidget* widget; QWidget* focusTarget; };
    std::vector<Cover> covers;
    const QObjectList& stack = PainelDeFormulas->children();  // the lowest first
    const std::pair<QWidget*, QWidget*> panels[] = {
        {PainelPesquisa, PainelPesquisa->Edit1},
        {PainelGrade, PainelGrade->DBGrid2},
        {PainelDuplicados, PainelDuplicados ? PainelDuplicados->GradeDuplicados : nullptr},
        {PainelHistorico, PainelHistorico ? PainelHistorico->GradeHistorico : nullptr}};
    for (const auto& [panel, focusTarget] : panels) {
        if (!panel || panel == leaving || panel->isHidden()) continue;
        for (qsizetype i = 0, top = stack.indexOf(panel); i < top; ++i) {
            auto* w = qobject_cast<QWidget*>(stack[i]);
            if (w && !w->isHidden() && w->geometry().intersects(panel->geometry())) covers.push_back({w, focusTarget});
        }
    }
    auto isCovered = [&covers](const QWidget* w) {
        return std::any_of(covers.begin(), covers.end(), [w](const Cover& c) { return c.widget == w; });
    };
    std::vector<QPointer<QWidget>> stillCovered;
    for (const QPointer<QWidget>& w : covered_) {
        if (!w) continue;
        if (isCovered(w)) stillCovered.push_back(w);
        else w->setEnabled(true);
    }
    for (const Cover& c : covers) {
        const bool known = std::find(stillCovered.begin(), stillCovered.end(), c.widget) != stillCovered.end();
        // Disabled by someone else: theirs to enable again.
        if (known || c.widget->testAttribute(Qt::WA_ForceDisabled)) continue;
        const QWidget* focus = QApplication::focusWidget();
        if (focus && (focus == c.widget || c.widget->isAncestorOf(focus))) c.focusTarget->setFocus(Qt::OtherFocusReason);
        c.widget->setEnabled(false);
        stillCovered.emplace_back(c.widget);
    }
    covered_ = std::move(stillCovered);
}

void TFormFormulas::BotPesquisaClick() {
    PainelPesquisa->setGeometry(kSearchPanelGeometry);
    PainelPesquisa->show();
    PainelPesquisa->Edit1->setFocus(Qt::OtherFocusReason);
    DesabilitaBotoes();
}

void TFormFormulas::BitBtn3Click() {
    PainelGrade->setGeometry(kTablePanelGeometry);
    PainelGrade->show();
}

void TFormFormulas::MostraProgresso(std::size_t done, std::size_t total) {
    PainelProgresso->setText(
        text::fromCp1252("Formatando nomes: " + std::to_string(done) + " de " + std::to_string(total)));
    if (PainelProgresso->isVisible()) return;
    // Beside the trade name, over the empty right of the editing panel: the buttons, the
    // edits and the navigator stay in sight.
    PainelProgresso->setGeometry(404, 155, 350, 32);
    PainelProgresso->show();
    PainelProgresso->raise();
}

void TFormFormulas::BitBtn2Click() {
    if (!dm_) return;
    auto lastPaint = std::chrono::steady_clock::time_point{};
    auto progress = [this, &lastPaint](std::size_t done, std::size_t total) {
        MostraProgresso(done, total);
        const auto now = std::chrono::steady_clock::now();
        if (done != 0 && now - lastPaint < kProgressPaintInterval) return;
        lastPaint = now;
        // The edits following the current record are painted too; the user's input waits.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    try {
        window::formataNomesDosFornecedores(*dm_, progress);
    } catch (const std::exception& error) {
        PainelProgresso->hide();
        messages_.errorReport(error);  // nothing is shown for the validation's own refusal
        return;
    }
    PainelProgresso->hide();
    messages_.plain("Pronto");
}

}  // namespace quivanel::app
