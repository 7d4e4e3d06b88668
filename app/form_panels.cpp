#include "app/form_formulas.h"

#include "data/udm.h"
#include "platform/text/cp1252.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/message_service.h"
#include "window/format_batch.h"
#include "window/search_panel.h"
#include "window/table_panel.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <chrono>
#include <string>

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
        EditFormula->setFocus(Qt::OtherFocusReason);
    };
    connect(BotPesquisa, &QPushButton::clicked, this, [this] { BotPesquisaClick(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void TFormFormulas::bindSearchAndTablePanels(data::TDM& dm) {
    PainelPesquisa->bind(&dm.DS_Forneced);
    PainelGrade->bind(&dm.DS_Forneced);
}

void TFormFormulas::DesabilitaBotoes() {
    for (QWidget* w : {static_cast<QWidget*>(DBNavigator4), static_cast<QWidget*>(BotPesquisa),
                       static_cast<QWidget*>(BitBtn2), static_cast<QWidget*>(BotSairFormulas)})
        w->setEnabled(false);
}

void TFormFormulas::HabilitaBotoes() {
    for (QWidget* w : {static_cast<QWidget*>(DBNavigator4), static_cast<QWidget*>(BotPesquisa),
                       static_cast<QWidget*>(BitBtn2), static_cast<QWidget*>(BotSairFormulas)})
        w->setEnabled(true);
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
    const int width = 385, height = 32;
    PainelProgresso->setGeometry((PainelDeFormulas->width() - width) / 2, 14, width, height);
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
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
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
