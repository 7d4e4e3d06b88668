/*
 * Builds the supplier window, loads its configuration, binds it to the data module and leads the
 * user from the sign-in to editing. bindData sets dm_, and the first activation after that makes
 * event() call FormActivate once, which opens the supplier record set and puts the sign-in panel
 * in front. The sign-in works through signInView_, whose callbacks bring the editing panel back
 * and set the caption, the error log's session and the history. cancelButton_ follows the panel in
 * use, so Esc presses the button that belongs to it.
 */
#include "app/form_formulas.h"

#include "app/editing_panel.h"
#include "app/event_hook.h"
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
#include "platform/widgets/trace_categories.h"
#include "signin/panel_sign_in_view.h"
#include "signin/sign_in_panel.h"
#include "window/field_entry.h"
#include "window/marked_edit.h"
#include "window/panel_cover.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace quivanel::app {
namespace {

QString qs(const std::string& cp1252) { return text::fromCp1252(cp1252); }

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
    // Needs PainelDeFormulas, and creates the edits and buttons that the rest of the constructor
    // marks and connects.
    buildEditingPanel(*this);
    buildSearchAndTablePanels();

    // A child of the window and not of the editing panel, so it can be shown while that panel is
    // hidden.
    const signin::SignInPanel signIn = signin::buildSignInPanel(this);
    PainelLogin = signIn.PainelLogin;
    EditNome = signIn.EditNome;
    EditSenhaU = signIn.EditSenhaU;
    BotOkSenha = signIn.BotOkSenha;
    BotCancSenha = signIn.BotCancSenha;
    // The view changes the window only through these callbacks: a message, the admission, the
    // caption and the closing.
    signInView_ = std::make_unique<signin::PanelSignInView>(
        signIn, UsuarioAtual,
        signin::SignInWindow{[this](const std::string& text) { messages_.plain(text); }, [this] { signInAdmitted(); },
                             [this](const std::string& caption) { setSignedInCaption(caption); }, [this] { close(); }});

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
    // The places count from 0 in table order: EditFormula gets 0 and DBEdit15, the last of the
    // fifteen, gets 14.
    for (widgets::DBEdit* edit : dataAwareEdits()) marks_.push_back(std::make_unique<window::MarkedEdit>(edit, tab++));

    connect(BotSairFormulas, &QPushButton::clicked, this, [this] { BotSairFormulasClick(); });
    // dm_ is still null when this is connected; it is read at the click, so bindData must have run
    // by then.
    connect(BotOkSenha, &QPushButton::clicked, this, [this] { signin::IdentificaUsuario(*dm_, *signInView_); });
    connect(BotCancSenha, &QPushButton::clicked, this, [this] {
        PainelLogin->hide();
        close();
    });
    window::EnterMovesOn::install(EditNome);
    // The name is put in upper case as the focus leaves. The false lets the edit handle the loss
    // of focus itself.
    onEvent(EditNome, QEvent::FocusOut, [this](QEvent*) {
        signInView_->setNomeText(text::upperAscii(signInView_->nomeText()));
        return false;
    });
    // Enter in the password does what "OK" does and is swallowed; other keys go on to the edit.
    onEvent(EditSenhaU, QEvent::KeyPress, [this](QEvent* e) {
        if (!widgets::isEnter(*static_cast<QKeyEvent*>(e))) return false;
        signin::IdentificaUsuario(*dm_, *signInView_);
        return true;
    });
}

// Defined here because the header only forward-declares the types held by unique_ptr, such as
// MarkedEdit, and deleting them needs the full types.
TFormFormulas::~TFormFormulas() = default;

// Only a missing configuration gives false. An error while reading it is reported and still gives
// true.
bool TFormFormulas::FormCreate(const std::filesystem::path& configurationFolder) {
    resize(kClientWidth, kClientHeight);
    // The resize comes first, as rect() is taken from it. On an available area of 1920 x 1040 at
    // the origin the centres are 959, 519 and 394, 280, so the window goes to 565, 239.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // No layout manages the panel, so it is given the window's size by hand.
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
    // Until this is set, event() lets activations pass without counting them, so FormActivate
    // never meets a null data module.
    dm_ = &dm;
    // Each edit carries its column name as a property since buildEditingPanel; nothing here
    // repeats the table.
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
    // Both widgets fill their own background, so changing the Window colour of each palette is
    // enough.
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(PainelDeFormulas)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, color);
        w->setPalette(p);
    }
}

// Runs once, from event(). If the record set cannot be opened it returns before the sign-in panel
// is placed, with the editing panel hidden.
void TFormFormulas::FormActivate() {
    paintBackground();
    PainelDeFormulas->show();  // opening makes the first supplier current, which focuses EditFormula
    try {
        dm_->Fornecedor.open();
    } catch (const std::exception& error) {
        qCDebug(lcWindow) << "activation: the supplier record set could not be opened";
        PainelDeFormulas->hide();
        // The report is shown first; the closing below is queued, so it runs after this activation
        // has been handled and not in the midst of it.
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
    // The account name of the system, cut to 60 characters, is offered as the user name and can be
    // overwritten.
    UsuarioAtual = text::keepFirst(os::accountName(), 60);
    EditNome->setText(qs(UsuarioAtual));
    // The panel was shown only for the opening of the record set; from here it stays hidden until
    // signInAdmitted().
    PainelDeFormulas->hide();
    PainelLogin->setGeometry(152, 109, 331, 130);
    PainelLogin->show();
    PainelLogin->raise();
    EditSenhaU->setEnabled(true);
    EditSenhaU->show();
    EditNome->setFocus(Qt::OtherFocusReason);
    // From now on Esc cancels the sign-in; signInAdmitted() gives it back to "&Sair".
    cancelButton_ = BotCancSenha;
    Feedback.MenorTabOrder = window::kNoTabOrder;
}

void TFormFormulas::BotSairFormulasClick() { close(); }

bool TFormFormulas::event(QEvent* e) {
    const bool handled = QWidget::event(e);
    // Message boxes hand the activity back without a new activation: only the first one counts.
    if (e->type() == QEvent::WindowActivate && !activated_ && dm_) {
        // Set before the call, because a message box opened inside FormActivate can activate the
        // window again and would start it a second time.
        activated_ = true;
        FormActivate();
    }
    return handled;
}

void TFormFormulas::keyPressEvent(QKeyEvent* e) {
    // Without a visible and enabled button to press, Esc is passed on like any other key.
    if (e->key() == Qt::Key_Escape && cancelButton_ && cancelButton_->isVisible() && cancelButton_->isEnabled()) {
        cancelButton_->click();
        return;
    }
    QWidget::keyPressEvent(e);
}

std::vector<widgets::DBEdit*> TFormFormulas::dataAwareEdits() const { return editingPanelEdits(*this); }

// ---- what only the window does for the sign-in --------------------------------------------

void TFormFormulas::signInAdmitted() {
    // Brings back the panel hidden by FormActivate. The focus starts on "&Sair", outside the
    // edits.
    PainelDeFormulas->show();
    cancelButton_ = BotSairFormulas;
    BotSairFormulas->setFocus(Qt::OtherFocusReason);
}

void TFormFormulas::setSignedInCaption(const std::string& caption) {
    setWindowTitle(qs(caption));
    qCDebug(lcWindow).noquote() << "sign-in: workstation found, caption" << qs(caption);
    // The caption names the workstation just found: its row is still the current one.
    widgets::errorLog().setSession(UsuarioAtual, text::keepFirst(dm_->Estacoes.fieldByName("ESTACAO").asString(), 2));
    // Started here because both the user and the workstation are known by now; the code is the
    // first two characters of ESTACAO, as for the error log.
    startHistory(text::keepFirst(dm_->Estacoes.fieldByName("ESTACAO").asString(), 2));
}

}  // namespace quivanel::app
