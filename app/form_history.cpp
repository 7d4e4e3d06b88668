#include "app/form_formulas.h"

#include "app/event_hook.h"
#include "app/form_documents.h"
#include "app/form_live.h"
#include "data/history_schema.h"
#include "data/supplier_change_log.h"
#include "data/udm.h"
#include "platform/text/cp1252.h"
#include "platform/widgets/data_link.h"
#include "platform/widgets/trace_categories.h"
#include "window/history_panel.h"
#include "window/panel_cover.h"
#include "window/panel_geometry.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>


namespace quivanel::app {
namespace {

QString qs(const char* cp1252) { return text::fromCp1252(cp1252); }

constexpr const char* kInstalledHint = "Mostra quem alterou este fornecedor, quando, de qual esta\xE7\xE3o e o qu\xEA";
constexpr const char* kNotInstalledHint =
    "O hist\xF3rico de altera\xE7\xF5" "es n\xE3o est\xE1 instalado neste banco de dados. O suporte o instala "
    "com o script historico.sql da pasta db do programa (veja as instru\xE7\xF5" "es de instala\xE7\xE3o).";

// The button hears the supplier record set while it lives.
struct RecordSetListener : QObject {
    RecordSetListener(QObject* owner, widgets::DataLink::Handler handler) : QObject(owner), link(std::move(handler)) {}
    widgets::DataLink link;
};

}  // namespace

void TFormFormulas::bindHistory(data::TDM& dm) {
    auto* listener = new RecordSetListener(BotHistorico, [this](ds::DataEvent event, const std::string&) {
        updateHistoryButton();
        // Open on a supplier's history, the panel follows the supplier current and its changes.
        if ((event == ds::DataEvent::Scrolled || event == ds::DataEvent::DataSetChanged) && PainelHistorico &&
            PainelHistorico->isVisible() && !PainelHistorico->shownCode().empty() && historyUsable())
            showCurrentHistory();
    });
    listener->link.bind(&dm.DS_Forneced);
    // Enabled and disabled with "Formatar Nomes" besides, as the other buttons of the panel.
    onEvent(BitBtn2, QEvent::EnabledChange, [this](QEvent*) {
        updateHistoryButton();
        return false;
    });
    // A panel that covered it enables it again when it goes: only while it can be used.
    onEvent(BotHistorico, QEvent::EnabledChange, [this](QEvent*) {
        if (BotHistorico->isEnabled() && !historyUsable()) BotHistorico->setEnabled(false);
        return false;
    });
    updateHistoryButton();
    Documentos = new DocumentControls(*this);
    QWidget::setTabOrder(BotHistorico, Documentos->BotDocumentos);
    QWidget::setTabOrder(Documentos->BotDocumentos, Documentos->BotQualificacao);
}

void TFormFormulas::startHistory(const std::string& workstation) {
    if (!dm_) return;
    try {
        historyVersion_ = data::installedHistoryVersion(dm_->SQLConnection1);
        if (historyVersion_ > 0) data::setHistorySession(dm_->SQLConnection1, UsuarioAtual, workstation);
    } catch (const std::exception& error) {
        // Without the history the program works as ever, and says nothing more than before; the
        // button tells what is missing, the trace why.
        historyVersion_ = 0;
        qCDebug(lcWindow) << "sign-in: the history's tables could not be looked for:" << error.what();
    }
    qCDebug(lcWindow) << "sign-in: the history's tables" << (historyVersion_ > 0 ? "found, version" : "not found")
                      << historyVersion_;
    updateHistoryButton();
    if (Documentos) Documentos->start(historyVersion_);
    dm_->Fornecedor.useChangeLog(historyVersion_ >= data::kChangeLogVersion ? data::supplierChangeLog() : nullptr);
    if (historyVersion_ >= data::kLiveChangesVersion && !findChild<LiveView*>()) new LiveView(*this, *dm_);
}

bool TFormFormulas::historyUsable() const {
    const ds::ClientDataSet* suppliers = dm_ ? &dm_->Fornecedor : nullptr;
    const bool current = suppliers && suppliers->active() && !suppliers->isEmpty() &&
                         suppliers->state() != ds::DataSetState::Insert;
    return historyVersion_ >= data::kHistoryVersion && current && BitBtn2->isEnabled();
}

void TFormFormulas::updateHistoryButton() {
    BotHistorico->setToolTip(qs(historyVersion_ > 0 ? kInstalledHint : kNotInstalledHint));
    const bool usable = historyUsable();
    if (cover_->covers(BotHistorico) || usable == BotHistorico->isEnabled()) return;  // beneath a panel, the panel decides
    BotHistorico->setEnabled(usable);
    if (usable) updateCoveredControls();  // a panel shown over it keeps it from the keys
}

void TFormFormulas::BotHistoricoClick() {
    if (!dm_ || !BotHistorico->isEnabled()) return;
    if (!PainelHistorico) {
        PainelHistorico = new window::HistoryPanel(PainelDeFormulas, dm_->SQLConnection1);
        PainelHistorico->setGeometry(window::kTablePanelGeometry);
        // The search and table panels open beneath it: it makes way for them.
        for (QPushButton* opener : {BotPesquisa, BitBtn3})
            connect(opener, &QPushButton::clicked, PainelHistorico, &QWidget::hide);
        coverWhileShown(PainelHistorico);
    }
    showCurrentHistory();
    PainelHistorico->show();
    PainelHistorico->raise();
    PainelHistorico->GradeHistorico->setFocus(Qt::OtherFocusReason);
}

void TFormFormulas::showCurrentHistory() {
    ds::ClientDataSet& suppliers = dm_->Fornecedor;
    PainelHistorico->mostraFornecedor(suppliers.fieldByName("CODIGO").asString(),
                                      suppliers.fieldByName("NOMEFANTASIA").asString());
}

}  // namespace quivanel::app
