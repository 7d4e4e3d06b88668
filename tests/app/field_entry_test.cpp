/*
 * Checks what the supplier edits do when the focus leaves them and when the record is stored or
 * cancelled. Each test enters an edit through visit(), which may type into it and then moves the
 * focus away, since leaving is what sets off the corrections. The result is then read at three
 * levels: the text the edit shows, the pending value in the record set through field(), and the
 * committed row through stored(). The last changes only after post() succeeds.
 */
#include "platform/dataset/client_data_set.h"
#include "platform/text/cp1252.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/navigator_glyphs.h"
#include "tests/app/form_fixture.h"
#include "window/marked_edit.h"

#include <QFrame>
#include <QLabel>
#include <QToolButton>

using namespace quivanel;
using quivanel::fixtures::FormFixture;

namespace {

struct FieldEntry : FormFixture {
    void SetUp() override {
        // E_MAIL is NULL on purpose: one test checks that merely passing through its edit does not
        // turn it into an empty string.
        seedSuppliers(
            "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA, CIDADE, E_MAIL) values ('0001', 'Alfa Ltda', 'Alfa', "
            "'Campinas', NULL);\n");
        startSignedIn();
    }
    // Focus into the edit, optionally type, then leave it for the next edit.
    void visit(widgets::DBEdit* edit, const std::string& typed = {}, bool replace = true) {
        edit->setFocus();
        // Empty text means no key press at all, not clearing the edit; a test that wants a blank
        // value types a space.
        if (!typed.empty()) {
            if (replace) edit->selectAll();
            fixtures::typeText(edit, typed);
        }
        // DBEdit13 only receives the focus, so it is not an edit to visit: it would never be left.
        form->DBEdit13->setFocus();
    }
    void post() { form->DBNavigator4->button(widgets::NavigatorButton::Post)->click(); }
    std::string field(const char* name) { return dm->Fornecedor.fieldByName(name).asString(); }
};

}  // namespace

TEST_F(FieldEntry, LeavingStateEmailAndSiteFixesTheirCase) {
    visit(form->DBEdit7, "sp");
    visit(form->DBEdit10, "Vendas@ALFA.com.BR");
    visit(form->DBEdit11, "WWW.\xC9LFA.COM");
    // Checked before post(): the case is already corrected in the record when the focus leaves,
    // not only on storing.
    EXPECT_EQ(field("ESTADO"), "SP");
    EXPECT_EQ(field("E_MAIL"), "vendas@alfa.com.br");
    EXPECT_EQ(field("SITE"), "www.\xC9lfa.com");  // an accented capital stays a capital
    post();
    EXPECT_EQ(stored("0001", "ESTADO"), "SP");
    EXPECT_EQ(stored("0001", "SITE"), "www.\xC9lfa.com");
}

TEST_F(FieldEntry, LeavingTheEmailEditWithoutTypingPutsTheRecordIntoEditing) {
    EXPECT_EQ(dm->Fornecedor.state(), ds::DataSetState::Browse);
    visit(form->DBEdit10);
    EXPECT_EQ(dm->Fornecedor.state(), ds::DataSetState::Edit);
    EXPECT_TRUE(dm->Fornecedor.fieldByName("E_MAIL").isNull());  // NULL stays NULL
}

TEST_F(FieldEntry, LeavingTheEmailEditOfAnEmptyRegisterStartsANewRecord) {
    // Removes the only seeded supplier, so the edit is left with no record to put into editing.
    dm->Fornecedor.remove();
    ASSERT_TRUE(dm->Fornecedor.isEmpty());
    visit(form->DBEdit10);
    EXPECT_EQ(dm->Fornecedor.state(), ds::DataSetState::Insert);
    EXPECT_EQ(field("CODIGO"), "0001");
}

TEST_F(FieldEntry, LeavingTheCityShowsItsNameFormAndStoresItWithTheRecord) {
    // Two corrections in one value: the capitals become name case and the double space becomes
    // one.
    visit(form->DBEdit6, "RIBEIRAO  PRETO");
    EXPECT_EQ(form->DBEdit6->text(), QStringLiteral("Ribeirao Preto"));
    post();
    EXPECT_EQ(stored("0001", "CIDADE"), "Ribeirao Preto");
}

TEST_F(FieldEntry, CityFormedWhileBrowsingGivesWayToTheStoredValue) {
    // Capitals can get past the edit's correction only by going straight to the database; the
    // refresh then brings them into the record set.
    db.runSql("update FORNECED set CIDADE = 'CAMPINAS' where CODIGO = '0001';\n");
    dm->Fornecedor.refresh();
    visit(form->DBEdit6);  // no typing: the record stays in browsing
    EXPECT_EQ(form->DBEdit6->text(), QStringLiteral("Campinas"));
    EXPECT_EQ(dm->Fornecedor.state(), ds::DataSetState::Browse);
    // Editing makes the edit show the field again. The formed "Campinas" was only on display, so
    // it is dropped and cannot be stored unnoticed.
    dm->Fornecedor.edit();
    EXPECT_EQ(form->DBEdit6->text(), QStringLiteral("CAMPINAS"));
    EXPECT_EQ(field("CIDADE"), "CAMPINAS");
}

TEST_F(FieldEntry, ValidationMarksTheEditsYellowAndCancelGivesTheColoursBack) {
    // A lone space counts as blank for the validation, and it is real typing, so the record goes
    // into editing.
    visit(form->EditFormula, " ");
    visit(form->DBEdit1, " ");
    post();
    EXPECT_EQ(window::editColor(form->EditFormula), window::kMarkColor);
    EXPECT_EQ(window::editColor(form->DBEdit1), window::kMarkColor);
    // Both edits are marked, but the focus goes to the first one and a single message covers both.
    EXPECT_EQ(focused(), form->EditFormula);
    const auto shown = take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "VALIDANDO DADOS");
    EXPECT_EQ(dm->Fornecedor.state(), ds::DataSetState::Edit);
    form->DBNavigator4->button(widgets::NavigatorButton::Cancel)->click();
    EXPECT_EQ(window::editColor(form->EditFormula), window::kWindowColor);
    EXPECT_EQ(window::editColor(form->DBEdit1), window::kWindowColor);
    EXPECT_EQ(stored("0001", "NOME"), "Alfa Ltda");
}

TEST_F(FieldEntry, NoticeIsPaintedInTheMiddleWhileTheNameIsCarried) {
    db.runSql("insert into NFISCAL (NUMERO, FORNECEDOR) values (1, 'ALFA');\n");
    visit(form->DBEdit1, "Alfa Nova");
    post();
    EXPECT_FALSE(form->PainelAguarde->isVisible());
    // A hidden widget keeps its geometry, so the place can be checked after the notice has gone.
    // It measures 385 by 65; in a panel 800 wide its left edge would be (800 - 385) / 2 = 207.
    EXPECT_EQ(form->PainelAguarde->geometry(),
              QRect((form->PainelDeFormulas->width() - 385) / 2, (form->PainelDeFormulas->height() - 65) / 2, 385, 65));
    EXPECT_EQ(stored("0001", "NOMEFANTASIA"), "Alfa Nova");
    // The remembered name moves on to the stored one, so the next rename starts from "Alfa Nova".
    EXPECT_EQ(form->Remembered.nomeFantasiaAnterior, "Alfa Nova");
}
