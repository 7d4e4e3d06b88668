/*
 * Adds two buttons and a coloured notice about supplier documents to the supplier form and keeps
 * them in step with the current record. The constructor leaves the buttons disabled; start() takes
 * the version of the tables and, once there is a data module, hooks the record set, the buttons'
 * enabled state and the navigator's delete question. Record set events then lead to update(),
 * which sets the buttons and lets updateNotice() query the documents when the supplier or its
 * documents changed. version_ gates all of this, and a query that fails here is written to the
 * trace instead of being shown.
 */
#include "app/form_documents.h"

#include "app/event_hook.h"
#include "app/form_formulas.h"
#include "data/history_schema.h"
#include "data/qualification_documents.h"
#include "data/udm.h"
#include "platform/text/cp1252.h"
#include "platform/widgets/data_link.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/message_service.h"
#include "platform/widgets/trace_categories.h"
#include "window/documents_panel.h"
#include "window/qualification_panel.h"

#include <QDate>
#include <QLabel>
#include <QPushButton>

namespace quivanel::app {
namespace {

QString qs(const std::string& cp1252) { return text::fromCp1252(cp1252); }

constexpr const char* kInstalledHint =
    "Os documentos do fornecedor (AFE, licen\xE7" "as, certificados), com validade e arquivo digitalizado";
constexpr const char* kNotInstalledHint =
    "Os documentos dos fornecedores n\xE3o est\xE3o instalados neste banco de dados. O suporte os instala "
    "com o script historico.sql da pasta db do programa (veja as instru\xE7\xF5" "es de instala\xE7\xE3o); "
    "rodado outra vez, ele atualiza um hist\xF3rico j\xE1 instalado sem perder nada.";

constexpr const char* kListHint =
    "Todos os fornecedores com a situa\xE7\xE3o dos seus documentos, a exporta\xE7\xE3o e o relat\xF3rio para a "
    "vigil\xE2ncia sanit\xE1ria";

// Gives a DataLink, held as a plain member, the lifetime of a QObject child: it goes when the
// owner deletes its children.
struct RecordSetListener : QObject {
    RecordSetListener(QObject* owner, widgets::DataLink::Handler handler) : QObject(owner), link(std::move(handler)) {}
    widgets::DataLink link;
};

// A panel shown over the button (the search, table, history or duplicates panel) holds it
// disabled; it is given back when the panel goes.
bool coveredByPanel(const QWidget* widget) {
    // Qt keeps sibling widgets in stacking order in children(), so those after this one lie above
    // it.
    const QObjectList& stack = widget->parentWidget()->children();
    for (qsizetype i = stack.indexOf(widget) + 1; i < stack.size(); ++i) {
        auto* above = qobject_cast<QWidget*>(stack[i]);
        // Only a panel that holds the whole button counts, not one that overlaps a part.
        // isHidden() asks about the panel itself, so a panel still counts while a parent of both
        // is hidden.
        if (above && !above->isHidden() && above->geometry().contains(widget->geometry())) return true;
    }
    return false;
}

}  // namespace

DocumentControls::DocumentControls(TFormFormulas& form) : QObject(&form), form_(form) {
    QWidget* panel = form.PainelDeFormulas;
    BotDocumentos = new QPushButton(qs("Documentos"), panel);
    BotDocumentos->setObjectName("BotDocumentos");
    BotDocumentos->setGeometry(408, 196, 133, 45);
    BotDocumentos->setFont(widgets::vclFont("MS Sans Serif", 13));
    QPalette p = BotDocumentos->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        p.setColor(group, QPalette::ButtonText, QColor(128, 0, 0));
    BotDocumentos->setPalette(p);
    BotDocumentos->setToolTip(qs(kNotInstalledHint));
    BotDocumentos->setEnabled(false);
    connect(BotDocumentos, &QPushButton::clicked, this, [this] { BotDocumentosClick(); });
    BotQualificacao = new QPushButton(qs("Qualifica\xE7\xE3o"), panel);
    BotQualificacao->setObjectName("BotQualificacao");
    BotQualificacao->setGeometry(544, 196, 133, 45);
    BotQualificacao->setFont(BotDocumentos->font());
    BotQualificacao->setPalette(p);
    BotQualificacao->setToolTip(qs(kNotInstalledHint));
    BotQualificacao->setEnabled(false);
    connect(BotQualificacao, &QPushButton::clicked, this, [this] { BotQualificacaoClick(); });

    AvisoDocumentos = new QLabel(panel);
    AvisoDocumentos->setObjectName("AvisoDocumentos");
    // Fills the gap exactly: the navigator ends at 7 + 45 = 52, and 52 + 14 = 66 is where the
    // frame begins.
    AvisoDocumentos->setGeometry(9, 52, 762, 14);
    AvisoDocumentos->setFont(widgets::vclFont("MS Sans Serif", 11, true));
    // Without this the Window colour that updateNotice() sets would not be painted.
    AvisoDocumentos->setAutoFillBackground(true);
    AvisoDocumentos->setIndent(4);
    AvisoDocumentos->hide();

    today = [] {
        // The date is taken at each call, so a window left open past midnight judges expiry by the
        // new day.
        const QDate d = QDate::currentDate();
        return data::Date{d.year(), d.month(), d.day()};
    };
}

// May be called again: the required types and the hints are read anew each time, while the hooks
// are installed once.
void DocumentControls::start(int tablesVersion) {
    version_ = tablesVersion;
    required_.clear();
    if (version_ >= data::kQualificationVersion && form_.dataModule()) {
        try {
            required_ = data::requiredTypes(form_.dataModule()->SQLConnection1);
        } catch (const std::exception& error) {
            version_ = 0;  // as without the tables: the hint tells what is missing, the trace why
            qCDebug(lcWindow) << "sign-in: the documents' tables could not be read:" << error.what();
        }
    }
    const bool installed = version_ >= data::kQualificationVersion;
    BotDocumentos->setToolTip(qs(installed ? kInstalledHint : kNotInstalledHint));
    BotQualificacao->setToolTip(qs(installed ? kListHint : kNotInstalledHint));
    // Without a data module bound_ stays false, so a later call can still install the hooks.
    if (!form_.dataModule() || bound_) return update(true);
    bound_ = true;
    // These events pass false, so moving to another supplier reads its documents while a mere
    // change of state does not.
    auto* listener = new RecordSetListener(this, [this](ds::DataEvent event, const std::string&) {
        if (event == ds::DataEvent::Scrolled || event == ds::DataEvent::DataSetChanged ||
            event == ds::DataEvent::StateChanged)
            update(false);
    });
    listener->link.bind(&form_.dataModule()->DS_Forneced);
    // The state of "Formatar Nomes" is part of usable() and listUsable(), and the notice waits
    // while it is disabled; this catches up when it changes. Returning false lets the button
    // handle the event itself.
    onEvent(form_.BitBtn2, QEvent::EnabledChange, [this](QEvent*) {
        update(false);
        return false;
    });
    // Whoever enables the button, it is turned off again unless usable() agrees. That sends a
    // second EnabledChange, which finds the button disabled and ends there.
    onEvent(BotDocumentos, QEvent::EnabledChange, [this](QEvent*) {
        if (BotDocumentos->isEnabled() && !usable()) BotDocumentos->setEnabled(false);
        return false;
    });
    onEvent(BotQualificacao, QEvent::EnabledChange, [this](QEvent*) {
        if (BotQualificacao->isEnabled() && !listUsable()) BotQualificacao->setEnabled(false);
        return false;
    });
    // Deleting a supplier with documents asks first; its documents are kept, marked, by the trigger.
    form_.DBNavigator4->confirmDeleteToo = [this] {
        if (version_ < data::kQualificationVersion) return true;
        const std::string code = form_.dataModule()->Fornecedor.fieldByName("CODIGO").asString();
        // Stays 0 when the count cannot be read, and the deletion then goes on without this
        // question.
        std::int64_t count = 0;
        try {
            count = data::documentCount(form_.dataModule()->SQLConnection1, code);
        } catch (const std::exception& error) {
            qCDebug(lcWindow) << "the supplier's documents could not be counted:" << error.what();
        }
        if (count == 0) return true;
        return form_.messages().question(
            "O fornecedor " + code + " tem " + std::to_string(count) +
            (count == 1 ? " documento cadastrado" : " documentos cadastrados") +
            ". Exclu\xED-lo assim mesmo? Os documentos ficam guardados no hist\xF3rico, mas deixam de "
            "aparecer na qualifica\xE7\xE3o.");
    };
    update(true);
}

// A record still being inserted does not count as current, and neither does an empty or closed
// record set.
bool DocumentControls::usable() const {
    const data::TDM* dm = form_.dataModule();
    const bool current = dm && dm->Fornecedor.active() && !dm->Fornecedor.isEmpty() &&
                         dm->Fornecedor.state() != ds::DataSetState::Insert;
    return version_ >= data::kQualificationVersion && current && form_.BitBtn2->isEnabled();
}

// Asks for no current supplier, unlike usable(), because the list covers all of them.
bool DocumentControls::listUsable() const {
    return version_ >= data::kQualificationVersion && form_.dataModule() && form_.BitBtn2->isEnabled();
}

void DocumentControls::update(bool documentsChanged) {
    const bool on = usable();
    // A covered button is left alone so that it cannot take the focus beneath the panel. When the
    // panel goes and it is enabled again, the filter from start() corrects it if needed.
    if (on != BotDocumentos->isEnabled() && !coveredByPanel(BotDocumentos)) BotDocumentos->setEnabled(on);
    const bool listOn = listUsable();
    if (listOn != BotQualificacao->isEnabled() && !coveredByPanel(BotQualificacao)) BotQualificacao->setEnabled(listOn);
    updateNotice(documentsChanged);
}

void DocumentControls::updateNotice(bool documentsChanged) {
    // "Formatar Nomes" runs with the buttons disabled: the notice waits, and costs the batch nothing.
    if (!form_.BitBtn2->isEnabled()) return;
    data::TDM* dm = form_.dataModule();
    const bool current = version_ >= data::kQualificationVersion && dm && dm->Fornecedor.active() &&
                         !dm->Fornecedor.isEmpty() && dm->Fornecedor.state() != ds::DataSetState::Insert;
    // An empty code stands for no current supplier, so leaving the last record also counts as a
    // change.
    const std::string code = current ? dm->Fornecedor.fieldByName("CODIGO").asString() : std::string();
    // A store re-reads the table with the same supplier current: its documents are as they were.
    if (code == noticeCode_ && !documentsChanged) return;
    // Noted before the query, so a failed read is not tried again at every event for the same
    // supplier, only after a change of supplier or an update(true).
    noticeCode_ = code;
    data::Notice notice;
    if (current) {
        try {
            std::vector<data::DocumentFacts> facts;
            for (const data::SupplierDocument& d : data::supplierDocuments(form_.dataModule()->SQLConnection1, code))
                facts.push_back({d.type, d.expiry});
            // Only type and expiry enter the judgement, measured against required_ and today's
            // date.
            notice = data::qualificationNotice(data::qualify(facts, required_, today()));
        } catch (const std::exception& error) {
            qCDebug(lcWindow) << "the supplier's documents could not be read:" << error.what();
        }
    }
    if (notice.level == data::NoticeLevel::None) {
        AvisoDocumentos->hide();
        return;
    }
    QPalette p = AvisoDocumentos->palette();
    // An alarm is white on dark red; the other levels that are shown are black on amber.
    const bool alarm = notice.level == data::NoticeLevel::Alarm;
    p.setColor(QPalette::Window, alarm ? QColor(192, 0, 0) : QColor(255, 191, 0));
    p.setColor(QPalette::WindowText, alarm ? QColor(255, 255, 255) : QColor(0, 0, 0));
    AvisoDocumentos->setPalette(p);
    AvisoDocumentos->setText(qs(notice.text));
    // The strip is one line high, so the tooltip gives the full text when it is cut off.
    AvisoDocumentos->setToolTip(qs(notice.text));
    AvisoDocumentos->show();
}

void DocumentControls::BotDocumentosClick() {
    // The method is public and can be called without a click, so it checks the button's state
    // itself.
    if (!BotDocumentos->isEnabled() || !form_.dataModule()) return;
    ds::ClientDataSet& suppliers = form_.dataModule()->Fornecedor;
    window::DocumentsPanel panel(&form_, form_.dataModule()->SQLConnection1, form_.messages(),
                                 suppliers.fieldByName("CODIGO").asString(),
                                 suppliers.fieldByName("NOMEFANTASIA").asString(), today());
    panel.exec();
    // exec() has returned, so the panel is closed and the required types may have changed. If
    // reading them fails, the assignment does not happen and the earlier list stays in use.
    try {
        required_ = data::requiredTypes(form_.dataModule()->SQLConnection1);
    } catch (const std::exception& error) {
        qCDebug(lcWindow) << "the required documents could not be read:" << error.what();
    }
    // The supplier is the same as before, so only true makes updateNotice() read its documents
    // again.
    update(true);
}

}  // namespace quivanel::app

namespace quivanel::app {

void DocumentControls::BotQualificacaoClick() {
    if (!BotQualificacao->isEnabled() || !form_.dataModule()) return;
    // Gets no supplier code, as it works without a current record; the date is fixed at opening.
    window::QualificationPanel panel(&form_, form_.dataModule()->SQLConnection1, form_.messages(), today());
    panel.exec();
}

}  // namespace quivanel::app
