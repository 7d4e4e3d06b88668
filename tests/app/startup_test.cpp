/*
 * Checks the life of the supplier window: how it starts, what it shows when the configuration or
 * the server is missing, how keys and navigator buttons act, and what closing does to an edit in
 * progress. Configuration lines and seeded suppliers must be in place before start() or
 * startSignedIn(), since the window reads them while starting. Tests then act on the form's
 * widgets and compare three results: the recorded messages, the state of the data set and the row
 * that stored() reads from the table.
 */
#include "platform/dataset/client_data_set.h"
#include "platform/text/cp1252.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/db_text.h"
#include "platform/widgets/navigator_glyphs.h"
#include "tests/app/form_fixture.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace quivanel;
using quivanel::fixtures::FormFixture;
using widgets::MessageKind;

namespace {

// Codes 0001 and 0002 make 0003 the next one. The first row is the current one after start, so the
// tests that edit or delete work on 0001.
constexpr const char* kTwoSuppliers =
    "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0001', 'Alfa Comercial Ltda', 'Alfa');\n"
    "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0002', 'Beta Comercial Ltda', 'Beta');\n";

struct Startup : FormFixture {};

}  // namespace

TEST_F(Startup, MissingConfigurationEndsBeforeTheDatabase) {
    // With false the start happens without a configuration file. It must stop before the data
    // module is built, which is why dm holds no value below.
    EXPECT_FALSE(start(false));
    const auto shown = take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, MessageKind::Plain);
    EXPECT_EQ(shown[0].text,
              "Arquivo QUIVANEL.INI n\xE3o encontrado. Execute o programa Ordivex.exe para cri\xE1-lo.");
    EXPECT_FALSE(dm.has_value());
    EXPECT_FALSE(form->isVisible());
}

TEST_F(Startup, ActivationPutsTheSignInPanelInFront) {
    seedSuppliers(kTwoSuppliers);
    ASSERT_TRUE(start());
    EXPECT_TRUE(form->PainelLogin->isVisible());
    EXPECT_FALSE(form->PainelDeFormulas->isVisible());
    EXPECT_EQ(focused(), form->EditNome);
    EXPECT_FALSE(form->EditNome->text().isEmpty());  // the system's account name
    // toCp1252() returns an optional, so this comparison also fails when the name cannot be
    // converted.
    EXPECT_EQ(form->UsuarioAtual, text::toCp1252(form->EditNome->text()));
    // The first supplier is already remembered while the sign-in panel is still in front.
    EXPECT_EQ(form->Remembered.codigoAnterior, "0001");
    EXPECT_EQ(form->Remembered.nomeFantasiaAnterior, "Alfa");
    EXPECT_EQ(form->windowTitle(), QStringLiteral(" QUIVANEL  -  Cadastro de Fornecedor"));
    EXPECT_TRUE(take().empty());
}

// Colour 0 (black, also an absent or invalid setting) paints the window; the sign-in panel keeps
// its own face colour, so its black captions stay readable.
TEST_F(Startup, TheSignInPanelKeepsItsColourWhateverTheWindowsColour) {
    // The setting has to be there before start(), which applies the colour to the window.
    iniLines = {fixtures::iniLine("COR DE FUNDO DAS TELAS", "0")};
    ASSERT_TRUE(start());
    EXPECT_EQ(form->palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(form->PainelLogin->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));
    const QImage panel = form->PainelLogin->grab().toImage();
    // The palette alone does not prove what is painted, so one pixel near the lower right corner
    // of the grabbed panel is checked as well.
    EXPECT_EQ(panel.pixelColor(panel.width() - 6, panel.height() - 4), QApplication::palette().color(QPalette::Button));
}

TEST_F(Startup, EmptySupplierTableStillStarts) {
    ASSERT_TRUE(start());
    EXPECT_TRUE(form->PainelLogin->isVisible());
    EXPECT_TRUE(form->Remembered.codigoAnterior.empty());
    EXPECT_EQ(focused(), form->EditNome);
}

TEST_F(Startup, RefusedConnectionLeavesTheWindowEmptyAndReportsIt) {
    iniLines = {};
    // Nothing listens on port 1 of this machine.
    std::string folder = db.folder().string() + "/";
    form = nullptr;
    {
        auto ini = fixtures::iniLine("IP DO SERVIDOR CENTRAL", "127.0.0.1/1");
        iniLines.push_back(ini);
    }
    // Unlike a missing configuration, a refused connection does not make start() fail: the window
    // stays, with both panels hidden, and the error is reported.
    ASSERT_TRUE(start());
    EXPECT_FALSE(form->PainelLogin->isVisible());
    EXPECT_FALSE(form->PainelDeFormulas->isVisible());
    const auto shown = take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, MessageKind::ErrorReport);
    EXPECT_NE(shown[0].text.find("servidor"), std::string::npos) << shown[0].text;
}

TEST_F(Startup, EscOnTheSignInPanelEndsTheProgramStoringNothing) {
    seedSuppliers(kTwoSuppliers);
    ASSERT_TRUE(start());
    fixtures::pressKey(form->EditNome, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(dm->Fornecedor.active());
    EXPECT_EQ(stored("0001", "NOME"), "Alfa Comercial Ltda");
}

TEST_F(Startup, EscAfterSignInIsSair) {
    startSignedIn();
    EXPECT_EQ(focused(), form->BotSairFormulas);
    // The key goes to an edit and not to the focused button, so Esc must work for the whole
    // window.
    fixtures::pressKey(form->EditFormula, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(Startup, ClosingWhileAValidRecordIsEditedStoresIt) {
    seedSuppliers(kTwoSuppliers);
    startSignedIn();
    form->EditFormula->setFocus();
    // With everything selected the typed text replaces the old name instead of being added to it.
    form->EditFormula->selectAll();
    fixtures::typeText(form->EditFormula, "Alfa Distribuidora Ltda");
    // Confirms that the edit is still pending, so it is the closing that stores it.
    EXPECT_EQ(dm->Fornecedor.state(), ds::DataSetState::Edit);
    form->close();
    EXPECT_EQ(stored("0001", "NOME"), "Alfa Distribuidora Ltda");
}

TEST_F(Startup, ClosingWithABlankNameShowsTheValidationThenAsksBeforeDroppingTheEdit) {
    seedSuppliers(kTwoSuppliers);
    startSignedIn();
    form->EditFormula->setFocus();
    form->EditFormula->selectAll();
    fixtures::pressKey(form->EditFormula, Qt::Key_Delete);
    // Closing first tries to store the record. The blank name stops that with a warning, and only
    // then comes the question whether to give up the edit.
    form->close();
    const auto shown = take();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].kind, MessageKind::Warning);
    EXPECT_EQ(shown[0].caption, "VALIDANDO DADOS");
    EXPECT_EQ(shown[1].kind, MessageKind::Question);
    EXPECT_TRUE(form->isVisible());  // No, the default, keeps the window
    EXPECT_EQ(stored("0001", "NOME"), "Alfa Comercial Ltda");
}

TEST_F(Startup, EnterMovesOnAsTabAndTheLastEditReachesFormatarNomes) {
    startSignedIn();
    form->EditFormula->setFocus();
    // No supplier is seeded here: the focus order must hold on an empty table too.
    fixtures::pressKey(form->EditFormula, Qt::Key_Return);
    EXPECT_EQ(focused(), form->DBEdit1);
    form->DBEdit15->setFocus();
    fixtures::pressKey(form->DBEdit15, Qt::Key_Return);
    EXPECT_EQ(focused(), form->BitBtn2);
}

TEST_F(Startup, NavigatorInsertShowsTheNewCodeAndDeleteAsksFirst) {
    seedSuppliers(kTwoSuppliers);
    startSignedIn();
    form->DBNavigator4->button(widgets::NavigatorButton::Insert)->click();
    EXPECT_EQ(form->CodigoText->text(), QStringLiteral("0003"));
    EXPECT_EQ(focused(), form->EditFormula);
    // Withdraws the new record, so that the deletions below meet 0001 as the current row.
    form->DBNavigator4->button(widgets::NavigatorButton::Cancel)->click();

    messages.confirmAnswer = false;
    form->DBNavigator4->button(widgets::NavigatorButton::Delete)->click();
    EXPECT_EQ(stored("0001", "NOME"), "Alfa Comercial Ltda");
    messages.confirmAnswer = true;
    form->DBNavigator4->button(widgets::NavigatorButton::Delete)->click();
    EXPECT_EQ(stored("0001", "NOME"), "<none>");
    const auto shown = take();
    // One question for each click on Delete, the declined one included; inserting and cancelling
    // ask nothing.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "Delete record?");
}

TEST_F(Startup, AnErrorInAHandlerIsReportedAndTheWindowGoesOn) {
    seedSuppliers("insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('A001', 'Alfa', 'Alfa');\n");
    startSignedIn();
    // A simulated mouse press passes through the application's event delivery, where an exception
    // from a handler can be caught and reported. click() would call the handler straight from the
    // test.
    QTest::mouseClick(form->DBNavigator4->button(widgets::NavigatorButton::Insert), Qt::LeftButton);
    auto shown = take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, MessageKind::ErrorReport);
    EXPECT_NE(shown[0].text.find("o c\xF3""digo 'A001' de um fornecedor gravado n\xE3o \xE9 um n\xFAmero"),
              std::string::npos)
        << shown[0].text;
    EXPECT_EQ(dm->Fornecedor.state(), ds::DataSetState::Browse) << "the insert without a code is withdrawn";
    form->EditFormula->setFocus();
    // Nothing is selected this time, so the text is added at the end: "Alfa" becomes "Alfa Ltda".
    // The post below shows that the window still works after the error.
    fixtures::typeText(form->EditFormula, " Ltda");
    form->DBNavigator4->button(widgets::NavigatorButton::Post)->click();
    EXPECT_EQ(stored("A001", "NOME"), "Alfa Ltda");
}

TEST_F(Startup, IntegerEditDropsLettersAndTheCnpjEditStoresBareCharacters) {
    seedSuppliers(kTwoSuppliers);
    startSignedIn();
    form->DBEdit15->setFocus();
    // The letter is dropped and the digits around it stay: "3a0" leaves "30".
    fixtures::typeText(form->DBEdit15, "3a0");
    EXPECT_EQ(form->DBEdit15->text(), QStringLiteral("30"));
    form->DBEdit12->setFocus();
    // The mask supplies the punctuation, so typing has to begin at the first position. The 14
    // digits show as 18 characters, and only the 14 are stored.
    form->DBEdit12->setCursorPosition(0);
    fixtures::typeText(form->DBEdit12, "11222333000181");
    EXPECT_EQ(form->DBEdit12->text(), QStringLiteral("11.222.333/0001-81"));
    form->DBNavigator4->button(widgets::NavigatorButton::Post)->click();
    EXPECT_EQ(stored("0001", "CNPJ"), "11222333000181");
    EXPECT_EQ(stored("0001", "PRAZO_PAGAMENTO"), "30");
}
