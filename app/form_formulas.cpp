#include "app/form_formulas.h"

#include "app/editing_panel.h"
#include "app/event_hook.h"
#include "app/recovery_file.h"
#include "config/suite_config_file.h"
#include "data/udm.h"
#include "platform/firebird/error.h"
#include "platform/os/program_paths.h"
#include "platform/text/casing.h"
#include "platform/text/cp1252.h"
#include "platform/widgets/colors.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/db_text.h"
#include "platform/widgets/error_log.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/input_events.h"
#include "platform/widgets/message_service.h"
#include "platform/widgets/reporting_application.h"
#include "platform/widgets/trace_categories.h"
#include "signin/sign_in_panel.h"
#include "window/field_entry.h"
#include "window/marked_edit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace quivanel::app {
namespace {

QString qs(const std::string& cp1252) { return text::fromCp1252(cp1252); }

constexpr const char* kDiscardQuestion =
    "As altera\xE7\xF5" "es do fornecedor n\xE3o foram gravadas. Sair e descart\xE1-las?";
// A signal (a logout, a shutdown) waits this long at most on the leaving question; the system
// ends a program that does not go within a few seconds more.
constexpr auto kSignalAnswerTime = std::chrono::seconds(3);
constexpr auto kSignalWatchInterval = std::chrono::milliseconds(20);

// Not inside another handler, a modal box or a handler's wait: where leaving can begin.
bool atTopLevel() {
    auto* app = qobject_cast<widgets::ReportingApplication*>(QCoreApplication::instance());
    return !app || app->deliveryDepth() <= 1;
}

// The window's outer size is 806 x 600; this is the client area inside the usual frame.
constexpr int kClientWidth = 790, kClientHeight = 562;

}  // namespace

TFormFormulas::TFormFormulas(widgets::MessageService& messages, config::SuiteConfig& config, QWidget* parent)
    : QWidget(parent),
      SuiteConfig(config),
      Feedback([&messages](const std::string& caption, const std::string& text) { messages.warning(caption, text); }),
      messages_(messages) {
    setObjectName("FormFormulas");
    setWindowTitle(qs(" QUIVANEL  -  Cadastro de Fornecedor"));
    setFont(widgets::vclFont("MS Sans Serif", 11));
    setAutoFillBackground(true);

    PainelDeFormulas = new QFrame(this);
    PainelDeFormulas->setObjectName("PainelDeFormulas");
    PainelDeFormulas->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PainelDeFormulas->setAutoFillBackground(true);
    buildEditingPanel(*this);
    buildSearchAndTablePanels();

    const signin::SignInPanel signIn = signin::buildSignInPanel(this);
    PainelLogin = signIn.PainelLogin;
    EditNome = signIn.EditNome;
    EditSenhaU = signIn.EditSenhaU;
    BotOkSenha = signIn.BotOkSenha;
    BotCancSenha = signIn.BotCancSenha;

    PainelAguarde = new QLabel(qs("Atualizando dados, aguarde..."), this);
    PainelAguarde->setObjectName("PainelAguarde");
    PainelAguarde->setAlignment(Qt::AlignCenter);
    PainelAguarde->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PainelAguarde->setFont(widgets::vclFont("MS Sans Serif", 16, true));
    PainelAguarde->setAutoFillBackground(true);
    QPalette notice = PainelAguarde->palette();
    notice.setColor(QPalette::Window, widgets::colorFromTColor(static_cast<std::int32_t>(0xFF000018)));  // tooltip
    notice.setColor(QPalette::WindowText, QColor(0, 0, 128));
    PainelAguarde->setPalette(notice);
    PainelAguarde->hide();

    // The edits the validation marks, with their places in the tab order.
    int tab = 0;
    for (widgets::DBEdit* edit : dataAwareEdits()) marks_.push_back(std::make_unique<window::MarkedEdit>(edit, tab++));

    connect(BotSairFormulas, &QPushButton::clicked, this, [this] { BotSairFormulasClick(); });
    connect(BotOkSenha, &QPushButton::clicked, this, [this] { signin::IdentificaUsuario(*dm_, *this); });
    connect(BotCancSenha, &QPushButton::clicked, this, [this] {
        PainelLogin->hide();
        close();
    });
    window::EnterMovesOn::install(EditNome);
    onEvent(EditNome, QEvent::FocusOut, [this](QEvent*) {
        setNomeText(text::upperAscii(nomeText()));
        return false;
    });
    onEvent(EditSenhaU, QEvent::KeyPress, [this](QEvent* e) {
        if (!widgets::isEnter(*static_cast<QKeyEvent*>(e))) return false;
        signin::IdentificaUsuario(*dm_, *this);
        return true;
    });
}

TFormFormulas::~TFormFormulas() = default;

bool TFormFormulas::FormCreate(const std::filesystem::path& configurationFolder) {
    resize(kClientWidth, kClientHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    PainelDeFormulas->setGeometry(rect());
    try {
        if (config::carregaConfiguracao(configurationFolder, SuiteConfig) == config::LoadOutcome::Missing) {
            qCDebug(lcWindow).nospace() << "start-up: no QUIVANEL.INI in "
                                        << QString::fromStdString(configurationFolder.string());
            messages_.plain(std::string(config::kMissingConfigMessage));
            return false;
        }
        qCDebug(lcWindow).nospace() << "start-up: QUIVANEL.INI read from "
                                    << QString::fromStdString(configurationFolder.string()) << ", server "
                                    << qs(SuiteConfig.ipDoServidorCentral) << ", CNPJ "
                                    << (config::cnpjCheckEnabled(SuiteConfig) ? "checked" : "not checked");
    } catch (const std::exception& error) {
        // Start-up goes on with the settings read so far.
        messages_.errorReport(error);
    }
    return true;
}

void TFormFormulas::bindData(data::TDM& dm) {
    dm_ = &dm;
    for (widgets::DBEdit* edit : dataAwareEdits()) edit->bind(&dm.DS_Forneced, edit->property("column").toString().toStdString());
    DBEdit12->setCnpjMask();
    CodigoText->bind(&dm.DS_Forneced, "CODIGO");
    DBNavigator4->bind(&dm.DS_Forneced);
    bindSearchAndTablePanels(dm);
    bindNfeImport(dm);
    bindHistory(dm);
}

void TFormFormulas::paintBackground() {
    const QColor color = widgets::colorFromTColor(SuiteConfig.corDeFundoDasTelas);
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(PainelDeFormulas)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, color);
        w->setPalette(p);
    }
}

void TFormFormulas::FormActivate() {
    paintBackground();
    PainelDeFormulas->show();  // opening makes the first supplier current, which focuses EditFormula
    try {
        dm_->Fornecedor.open();
    } catch (const std::exception& error) {
        qCDebug(lcWindow) << "activation: the supplier record set could not be opened";
        PainelDeFormulas->hide();
        messages_.errorReport(error);
        // Another program holds the embedded database: nothing this window offers can change that,
        // so the program ends, as when its configuration is missing.
        if (auto database = dynamic_cast<const fb::Error*>(&error);
            database && database->kind() == fb::ErrorKind::DatabaseInUse)
            QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
        return;
    }
    qCDebug(lcWindow).nospace() << "activation: the supplier record set open with " << dm_->Fornecedor.recordCount()
                                << " rows; the sign-in panel in front";
    cancelButton_ = BotSairFormulas;
    UsuarioAtual = text::keepFirst(os::accountName(), 60);
    EditNome->setText(qs(UsuarioAtual));
    PainelDeFormulas->hide();
    PainelLogin->setGeometry(152, 109, 331, 130);
    PainelLogin->show();
    PainelLogin->raise();
    EditSenhaU->setEnabled(true);
    EditSenhaU->show();
    EditNome->setFocus(Qt::OtherFocusReason);
    cancelButton_ = BotCancSenha;
    Feedback.MenorTabOrder = window::kNoTabOrder;
}

void TFormFormulas::BotSairFormulasClick() { close(); }

bool TFormFormulas::FormClose() {
    if (!dm_) return true;
    ds::ClientDataSet& fornecedor = dm_->Fornecedor;
    qCDebug(lcWindow) << (fornecedor.editing() ? "leaving: storing the record being edited" : "leaving");
    if (fornecedor.editing()) {
        try {
            fornecedor.post();
        } catch (const std::exception& error) {
            messages_.errorReport(error);  // shows nothing after the validation's own box
            if (fornecedor.editing() && !discardUnstoredEdit()) return false;
        }
    }
    fornecedor.close();
    return true;
}

bool TFormFormulas::discardUnstoredEdit() {
    bool discard = false;
    if (!leavingOnSignal_) {
        discard = messages_.question(kDiscardQuestion);
        if (!discard) return false;
    } else if (std::chrono::steady_clock::now() < signalDeadline_) {
        askingOnSignal_ = true;
        discard = messages_.question(kDiscardQuestion);
        askingOnSignal_ = false;
    }
    // On a signal the program ends whatever the answer: what the user did not discard is kept.
    if (!discard) keepUnstoredEdit();
    try {
        dm_->Fornecedor.cancel();
    } catch (const std::exception&) {
        // The window is closing: a failed re-read after the cancel has nothing left to show.
    }
    return true;
}

void TFormFormulas::keepUnstoredEdit() {
    const std::filesystem::path log = widgets::errorLog().file();
    if (log.empty()) return;
    const ds::ClientDataSet& fornecedor = dm_->Fornecedor;
    std::vector<RecoveredField> fields;
    for (std::size_t i = 0; i < fornecedor.fields().size(); ++i)
        fields.emplace_back(fornecedor.fields()[i].name, ds::displayText(fornecedor.currentRow()[i]));
    if (!app::keepInRecoveryFile(log.parent_path(), UsuarioAtual, fields))
        // The program is ending on a signal and no box may wait: support can still read what was lost.
        widgets::errorLog().append({"N\xE3o foi poss\xEDvel guardar em " +
                                        (log.parent_path() / kRecoveryFileName).string() +
                                        " o fornecedor que estava em edi\xE7\xE3o quando o sistema encerrou o "
                                        "programa; o que foi digitado n\xE3o foi gravado.",
                                    {}});
}

void TFormFormulas::leaveOnSignal() {
    if (leavingOnSignal_) return;
    qCDebug(lcWindow) << "termination signal: leaving as \"&Sair\" does";
    leavingOnSignal_ = true;
    signalDeadline_ = std::chrono::steady_clock::now() + kSignalAnswerTime;
    auto* watch = new QTimer(this);
    connect(watch, &QTimer::timeout, this, [this, watch] {
        answerBoxesWhileLeavingOnSignal();
        // Leaving begins only where a user's "&Sair" could: never inside another handler.
        if (leaving_ || !atTopLevel()) return;
        if (closed_ && !isVisible()) return watch->stop();
        // Not from this timer's own handler: it must go on answering the boxes the leaving shows.
        QMetaObject::invokeMethod(this, [this] { if (!leaving_) close(); }, Qt::QueuedConnection);
    });
    watch->start(kSignalWatchInterval);
}

void TFormFormulas::answerBoxesWhileLeavingOnSignal() {
    QWidget* box = QApplication::activeModalWidget();
    if (!box || (askingOnSignal_ && std::chrono::steady_clock::now() < signalDeadline_)) return;
    // As Esc answers it: OK for a message, the negative answer for a question.
    if (auto* dialog = qobject_cast<QDialog*>(box)) dialog->reject();
    else box->close();
}

bool TFormFormulas::event(QEvent* e) {
    const bool handled = QWidget::event(e);
    // Message boxes hand the activity back without a new activation: only the first one counts.
    if (e->type() == QEvent::WindowActivate && !activated_ && dm_) {
        activated_ = true;
        FormActivate();
    }
    return handled;
}

void TFormFormulas::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && cancelButton_ && cancelButton_->isVisible() && cancelButton_->isEnabled()) {
        cancelButton_->click();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TFormFormulas::closeEvent(QCloseEvent* e) {
    if (!closed_) {
        // A second close asked for while the first waits on a box is not a second leaving.
        if (leaving_) return e->ignore();
        leaving_ = true;
        const bool leave = FormClose();
        leaving_ = false;
        if (!leave) return e->ignore();
        closed_ = true;
    }
    e->accept();
}

std::vector<widgets::DBEdit*> TFormFormulas::dataAwareEdits() const { return editingPanelEdits(*this); }

// ---- what the data module needs ----------------------------------------------------------

void TFormFormulas::focusEditFormula() { EditFormula->setFocus(Qt::OtherFocusReason); }

bool TFormFormulas::searchButtonEnabled() const { return BotPesquisa->isEnabled(); }

void TFormFormulas::VoltarCorDBEdit() {
    std::vector<window::MarkableEdit*> edits;
    for (auto& mark : marks_) edits.push_back(mark.get());
    Feedback.VoltarCorDBEdit(edits);
}

window::MarkableEdit& TFormFormulas::markable(Edit edit) {
    const widgets::DBEdit* marked = edit == Edit::EditFormula ? EditFormula : edit == Edit::DBEdit1 ? DBEdit1 : DBEdit12;
    // The marks follow the edits' tab order.
    const std::vector<widgets::DBEdit*> edits = dataAwareEdits();
    return *marks_[static_cast<std::size_t>(std::find(edits.begin(), edits.end(), marked) - edits.begin())];
}

std::string TFormFormulas::cnpjEditText() { return DBEdit12->enteredText(); }

void TFormFormulas::showNotice() {
    const int width = 385, height = 65;
    PainelAguarde->setGeometry((PainelDeFormulas->width() - width) / 2, (PainelDeFormulas->height() - height) / 2,
                               width, height);
    PainelAguarde->show();
    PainelAguarde->raise();
    // Paint the notice now; the user's input waits until the names are carried over.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFormFormulas::hideNotice() { PainelAguarde->hide(); }

// ---- what the sign-in needs ------------------------------------------------------------------

std::string TFormFormulas::nomeText() const { return text::toCp1252(EditNome->text()).value_or(std::string()); }

void TFormFormulas::setNomeText(const std::string& text) { EditNome->setText(qs(text)); }

std::string TFormFormulas::senhaText() const { return text::toCp1252(EditSenhaU->text()).value_or(std::string()); }

void TFormFormulas::focusNome() { EditNome->setFocus(Qt::OtherFocusReason); }

void TFormFormulas::focusSenha() { EditSenhaU->setFocus(Qt::OtherFocusReason); }

void TFormFormulas::plainMessage(const std::string& text) { messages_.plain(text); }

void TFormFormulas::admit() {
    widgets::errorLog().keepOut({dm_->SQLConnection1.settings().password, senhaText()});
    qCDebug(lcWindow).noquote() << "sign-in: user" << qs(text::upperAscii(nomeText())) << "admitted";
    PainelLogin->hide();
    EditNome->clear();
    EditSenhaU->clear();
    PainelDeFormulas->show();
    cancelButton_ = BotSairFormulas;
    BotSairFormulas->setFocus(Qt::OtherFocusReason);
}

void TFormFormulas::setCaption(const std::string& caption) {
    setWindowTitle(qs(caption));
    qCDebug(lcWindow).noquote() << "sign-in: workstation found, caption" << qs(caption);
    // The caption names the workstation just found: its row is still the current one.
    widgets::errorLog().setSession(UsuarioAtual, text::keepFirst(dm_->Estacoes.fieldByName("ESTACAO").asString(), 2));
    startHistory(text::keepFirst(dm_->Estacoes.fieldByName("ESTACAO").asString(), 2));
}

void TFormFormulas::closeWindow() { close(); }

}  // namespace quivanel::app
