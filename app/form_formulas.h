#pragma once
// The supplier window: the editing panel with its edits and buttons, the sign-in panel in front
// of it until a user is admitted, the notice shown while names are carried into other tables, and
// the search and table panels. It owns the process-wide values of the session; the data module
// and the save-time validation reach it through its window link (FormWindowLink), the sign-in
// through its view.
#include "app/form_window_link.h"
#include "config/suite_config.h"
#include "signin/panel_sign_in_view.h"
#include "window/rules/validation_feedback.h"

#include <QWidget>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quivanel::data {
class TDM;
}
namespace quivanel::widgets {
class DBEdit;
class DBNavigator;
class DBText;
class MessageService;
}  // namespace quivanel::widgets
namespace quivanel::window {
class DuplicatesPanel;
class HistoryPanel;
class PanelCover;
class MarkedEdit;
class NfeImport;
class SearchPanel;
class TablePanel;
}  // namespace quivanel::window

namespace quivanel::app {

class DocumentControls;

class TFormFormulas : public QWidget {
    Q_OBJECT
public:
    // `config` is the start-up's: this window's creation loads it, its activation paints with it.
    TFormFormulas(widgets::MessageService& messages, config::SuiteConfig& config, QWidget* parent = nullptr);
    ~TFormFormulas() override;

    // Creation: size, centring and loading the suite configuration. False when QUIVANEL.INI is
    // missing: the user has been told and the program ends.
    bool FormCreate(const std::filesystem::path& configurationFolder);
    // Binds the data-aware controls to the data module, once it exists.
    void bindData(data::TDM& dm);
    void FormActivate();
    // Leaving: the record being edited is stored; when that store is refused or fails the user is
    // asked whether to discard it. False when the user keeps the window, the record in editing.
    bool FormClose();
    void BotSairFormulasClick();
    // A termination signal: leaves as "&Sair" does, but waits on no box beyond a few seconds; an
    // edit that could not be stored and was not discarded goes to the recovery file.
    void leaveOnSignal();

    config::SuiteConfig& SuiteConfig;

    // Process-wide values of the session.
    std::string UsuarioAtual;
    data::RememberedSupplier Remembered;
    window::ValidationFeedback Feedback;

    // Panels.
    QFrame* PainelDeFormulas;  // the editing panel
    QFrame* PainelLogin;       // the sign-in panel
    QLabel* PainelAguarde;     // "Atualizando dados, aguarde...", while a trade name is carried over

    // The editing panel: its data-aware edits, with their columns of FORNECED.
    widgets::DBEdit* EditFormula;  // NOME, "Fornecedor" (the corporate name)
    widgets::DBEdit* DBEdit1;      // NOMEFANTASIA
    widgets::DBEdit* DBEdit3;      // ENDERECO
    widgets::DBEdit* DBEdit4;      // COMPLEMENTO, "Bairro"
    widgets::DBEdit* DBEdit5;      // CEP
    widgets::DBEdit* DBEdit6;      // CIDADE
    widgets::DBEdit* DBEdit7;      // ESTADO
    widgets::DBEdit* DBEdit8;      // TEL
    widgets::DBEdit* DBEdit9;      // FAX
    widgets::DBEdit* DBEdit10;     // E_MAIL
    widgets::DBEdit* DBEdit11;     // SITE
    widgets::DBEdit* DBEdit12;     // CNPJ
    widgets::DBEdit* DBEdit13;     // IE
    widgets::DBEdit* DBEdit14;     // IM
    widgets::DBEdit* DBEdit15;     // PRAZO_PAGAMENTO
    widgets::DBText* CodigoText;         // the supplier's CODIGO
    widgets::DBNavigator* DBNavigator4;  // the record navigator
    QPushButton* BotPesquisa;      // "&Pesquisa"
    QPushButton* BitBtn3;          // "&Tabela"
    QPushButton* BitBtn2;          // "Formatar Nomes"
    QPushButton* BotSairFormulas;  // "&Sair"
    QPushButton* BotDuplicados;    // "Duplicados", under "Formatar Nomes", enabled and disabled with it
    QPushButton* BotImportarNFe;   // "Importar NF-e", beside "Duplicados", enabled and disabled with it

    // The search and table panels over the editing panel, and "Formatar Nomes".
    window::SearchPanel* PainelPesquisa = nullptr;  // the search panel
    window::TablePanel* PainelGrade = nullptr;      // the table panel
    QLabel* PainelProgresso = nullptr;  // how far "Formatar Nomes" has come
    void DesabilitaBotoes();
    void HabilitaBotoes();
    void BotPesquisaClick();
    void BitBtn3Click();  // "&Tabela"
    void BitBtn2Click();  // "Formatar Nomes"
    // A control that a shown panel covers takes neither the focus nor keys: it is disabled while
    // covered, and the focus, when it was there, moves into the panel. `leaving` counts as hidden.
    void updateCoveredControls(const QWidget* leaving = nullptr);
    // While `panel` is shown, the controls it lies over take no focus and no keys.
    void coverWhileShown(QWidget* panel);

    // The duplicates panel, made when first opened.
    window::DuplicatesPanel* PainelDuplicados = nullptr;
    void BotDuplicadosClick();

    // "Importar NF-e": a supplier from its invoice's XML, made when the data are bound.
    window::NfeImport* ImportacaoNFe = nullptr;
    void BotImportarNFeClick();

    // "Hist\xF3rico": the current supplier's changes, when the register's own tables are installed
    // (app/form_history.cpp). startHistory(), after the sign-in, looks for them and tells the
    // triggers who is signed in.
    QPushButton* BotHistorico;
    window::HistoryPanel* PainelHistorico = nullptr;  // made when first opened
    void BotHistoricoClick();
    void startHistory(const std::string& workstation);
    int historyVersion() const { return historyVersion_; }
    // "Documentos" and the notice of the supplier's documents (app/form_documents.cpp).
    DocumentControls* Documentos = nullptr;

    // The sign-in panel.
    QLineEdit* EditNome;        // the user name
    QLineEdit* EditSenhaU;      // the password
    QPushButton* BotOkSenha;    // "OK"
    QPushButton* BotCancSenha;  // "Cancela"

    // The button Esc presses while it can take the focus.
    QPushButton* cancelButton() const { return cancelButton_; }
    void setCancelButton(QPushButton* button) { cancelButton_ = button; }

    // The data-aware edits in tab order.
    std::vector<widgets::DBEdit*> dataAwareEdits() const;

    // What the data module reaches of the window; the data module is made with it.
    data::SupplierWindowLink& windowLink() { return windowLink_; }

    // What the sign-in reaches of the window: the sign-in panel's fields and the session's user.
    signin::SignInView& signInView() { return *signInView_; }

    widgets::MessageService& messages() { return messages_; }
    data::TDM* dataModule() const { return dm_; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void enableButtons(bool enabled);
    void signInAdmitted();
    void setSignedInCaption(const std::string& caption);
    void paintBackground();
    bool discardUnstoredEdit();  // true: the record was cancelled (or kept in the recovery file)
    void keepUnstoredEdit();
    void answerBoxesWhileLeavingOnSignal();
    // The search and table panels and the batch: built with the window, bound with the data.
    void buildSearchAndTablePanels();
    void bindSearchAndTablePanels(data::TDM& dm);
    void bindNfeImport(data::TDM& dm);
    void bindHistory(data::TDM& dm);
    void updateHistoryButton();
    bool historyUsable() const;  // the tables there, a supplier current, "Formatar Nomes" enabled
    void showCurrentHistory();

    widgets::MessageService& messages_;
    data::TDM* dm_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    bool activated_ = false;
    bool closed_ = false;
    bool leaving_ = false;  // FormClose is running
    bool leavingOnSignal_ = false;
    bool askingOnSignal_ = false;  // the leaving question is up, waiting until the deadline
    std::chrono::steady_clock::time_point signalDeadline_;
    std::vector<std::unique_ptr<window::MarkedEdit>> marks_;  // one per data-aware edit, in tab order
    std::unique_ptr<window::PanelCover> cover_;  // of the editing panel's controls, by the panels over them
    FormWindowLink windowLink_{*this};
    std::unique_ptr<signin::PanelSignInView> signInView_;
    friend class FormWindowLink;  // the marks are the window's own
    int historyVersion_ = 0;  // of the register's own tables; 0: not installed
};

}  // namespace quivanel::app
