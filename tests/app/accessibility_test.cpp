// What a screen reader gets from the window, read through Qt's accessibility interface: the
// edits named as their labels, every button named, the boxes' captions and texts.
#include "platform/text/cp1252.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/db_text.h"
#include "platform/widgets/error_dialog.h"
#include "platform/widgets/qt_message_service.h"
#include "tests/app/form_fixture.h"
#include "window/search_panel.h"
#include "window/table_panel.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTimer>

#include <functional>

using namespace quivanel;
using quivanel::fixtures::FormFixture;

namespace {

// EXPECT_NE records the failure without stopping, so the result may still be null; read() allows
// for that.
QAccessibleInterface* accessible(QObject* object) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(object);
    EXPECT_NE(a, nullptr) << object->objectName().toStdString();
    return a;
}

// Gives an empty text when the object has no interface; the failure is on record by then and the
// test goes on to its other checks.
QString read(QObject* object, QAccessible::Text what = QAccessible::Name) {
    QAccessibleInterface* a = accessible(object);
    return a ? a->text(what) : QString();
}

// The signed-in or signed-out window with helpers that gather a panel's controls and compare what
// accessibility reports with what the labels say. The checks inside the helpers are non-fatal, so
// one run lists all the controls that fail.
struct Accessibility : FormFixture {
    // The widgets of type W on `panel`, leaving out the search and table panels (they name their
    // own controls).
    template <typename W>
    QList<W*> on(QWidget* panel) const {
        // findChildren searches the whole depth below the panel, which is why controls of the two
        // nested panels turn up and have to be filtered out.
        QList<W*> found;
        for (W* w : panel->findChildren<W*>())
            if (!form->PainelPesquisa->isAncestorOf(w) && !form->PainelGrade->isAncestorOf(w)) found.append(w);
        return found;
    }

    // Every edit of the panel has the name of the label pointing to it, without the "&"; returns
    // the names in the order of `edits`.
    QStringList editNames(QWidget* panel, const QList<QWidget*>& edits) const {
        // Goes through all line edits found on the panel, not only those in `edits`, so a new
        // field without a label fails here even if the caller's list was not extended.
        const QList<QLabel*> labels = on<QLabel>(panel);
        for (QLineEdit* edit : on<QLineEdit>(panel)) {
            SCOPED_TRACE(edit->objectName().toStdString());
            const auto label = std::find_if(labels.begin(), labels.end(), [&](QLabel* l) { return l->buddy() == edit; });
            if (label == labels.end()) {
                ADD_FAILURE() << "no label";
                continue;
            }
            // A label "&Site" is expected to be read as "Site": the "&" only marks the shortcut
            // letter.
            EXPECT_EQ(read(edit), QString((*label)->text()).remove('&'));
        }
        // Read in the caller's order, since the order findChildren gives is that of the widget
        // tree and need not be the visual one.
        QStringList names;
        for (QWidget* edit : edits) names.append(read(edit));
        return names;
    }

    // Every button of the panel has a name of its own.
    void expectButtonsNamed(QWidget* panel) const {
        // One set for the whole panel, so the same name on two buttons fails even when they sit in
        // different groups.
        QSet<QString> names;
        for (QAbstractButton* button : on<QAbstractButton>(panel)) {
            const QString name = read(button);
            EXPECT_FALSE(name.isEmpty()) << button->objectName().toStdString();
            EXPECT_FALSE(names.contains(name)) << name.toStdString();
            names.insert(name);
        }
    }
};

QString qs(const char* cp1252) { return text::fromCp1252(cp1252); }

}  // namespace

TEST_F(Accessibility, TheSignInPanelReadsAsItsLabelsAndKeepsThePasswordSecret) {
    // Started without signing in, so the sign-in panel is still the one in use.
    ASSERT_TRUE(start());
    EXPECT_EQ(read(form->PainelLogin), qs("Identifica\xE7\xE3o do Usu\xE1rio"));
    EXPECT_EQ(editNames(form->PainelLogin, {form->EditNome, form->EditSenhaU}), QStringList({"Nome", "Senha"}));
    EXPECT_EQ(read(form->BotOkSenha), "OK");
    EXPECT_EQ(read(form->BotCancSenha), "Cancela");
    expectButtonsNamed(form->PainelLogin);

    // Typed text must be seen to arrive first; on an empty field the check for secrecy below would
    // pass without proving anything.
    fixtures::typeText(form->EditSenhaU, "1234");
    ASSERT_EQ(form->signInView().senhaText(), "1234");
    EXPECT_FALSE(read(form->EditSenhaU, QAccessible::Value).contains("1234"));
}

TEST_F(Accessibility, TheEditingPanelReadsAsItsLabelsAndNamesEveryButton) {
    // Seeded before the start, so that the supplier is already the current record when the fields
    // are read.
    seedSuppliers("insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0001', 'Alfa Comercial Ltda', 'Alfa');\n");
    startSignedIn();
    // The expected names follow the order of dataAwareEdits(); a field added or moved there
    // changes this list too.
    const auto edits = form->dataAwareEdits();
    EXPECT_EQ(editNames(form->PainelDeFormulas, QList<QWidget*>(edits.begin(), edits.end())),
              QStringList({"Fornecedor", "Nome Fantasia", qs("Endere\xE7o"), "Bairro", "CEP", "Cidade", "Estado", "Tel",
                           "Fax", "E-Mail", "Site", "CNPJ", "I.E", "I.M", "Prazo_Pagamento"}));
    EXPECT_EQ(read(form->EditFormula, QAccessible::Value), "Alfa Comercial Ltda");

    EXPECT_EQ(read(form->BotPesquisa), "Pesquisa");
    EXPECT_EQ(read(form->BitBtn3), "Tabela");
    EXPECT_EQ(read(form->BitBtn2), "Formatar Nomes");
    EXPECT_EQ(read(form->BotSairFormulas), "Sair");
    // Fixes the number of navigator buttons, so that the name check on the next line is known to
    // cover all ten.
    EXPECT_EQ(on<QAbstractButton>(form->DBNavigator4).size(), 10);
    expectButtonsNamed(form->PainelDeFormulas);  // the navigator's ten among them
    EXPECT_FALSE(read(form->DBNavigator4).isEmpty());

    // The text shown is the name, so the code alone would not tell the user what it is; the
    // description does. The literal is split because "d" after \xF3 would count as a hex digit.
    EXPECT_EQ(read(form->CodigoText), "0001");
    EXPECT_EQ(read(form->CodigoText, QAccessible::Description), qs("C\xF3" "digo do fornecedor"));
}

// The real boxes: caption as name, text as value, read while the box is up.
TEST(BoxAccessibility, MessageBoxesReadAsTheirCaptionAndText) {
    // These tests have no window fixture, and Qt needs its application object before the first
    // widget is made.
    fixtures::application();
    widgets::QtMessageService boxes;
    struct Case {
        std::function<void()> show;
        QString caption, text;
    };
    // The first case also fixes that a warning's caption is upper-cased and that the line end in
    // its text is kept; the other two take the program's own caption.
    const Case cases[] = {
        {[&] { boxes.warning("validando dados", "1 - Raz\xE3o Social em branco\r\n"); }, "VALIDANDO DADOS",
         qs("1 - Raz\xE3o Social em branco\r\n")},
        {[&] { boxes.plain("Pronto"); }, "Cadastro de Fornecedores", "Pronto"},
        {[&] { boxes.confirm("Delete record?"); }, "Cadastro de Fornecedores", "Delete record?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Filled by the timer while the box is up and compared after it has closed.
        QAccessible::Role role{};
        QString caption, text;
        // Queued before show(), because show() blocks: the timer fires inside the box's own event
        // loop. For the same reason the lambda may capture the locals by reference.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            role = accessible(box)->role();
            caption = read(box);
            text = read(box, QAccessible::Value);
            for (QAbstractButton* button : box->buttons()) EXPECT_FALSE(read(button).isEmpty());
            // Ends the box's loop; without it c.show() would not return.
            box->accept();
        });
        c.show();
        EXPECT_EQ(role, QAccessible::AlertMessage);
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(text, c.text);
    }
}

TEST(BoxAccessibility, TheErrorReportAnnouncesItsSentenceAndNamesItsParts) {
    fixtures::application();
    // The dialog is never run; its parts can be read as soon as it is constructed. The first text
    // is the sentence, the second the details.
    widgets::ErrorDialog dialog({"O banco de dados recusou a opera\xE7\xE3o.", "linha 1"}, "/tmp/erros.log");
    EXPECT_EQ(read(&dialog, QAccessible::Description), qs("O banco de dados recusou a opera\xE7\xE3o."));
    auto* details = dialog.findChild<QPlainTextEdit*>();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(read(details), "Detalhes");
    EXPECT_EQ(read(details, QAccessible::Value), "linha 1");
    // Collected and searched rather than compared as a list, so other buttons and their order are
    // left open.
    QStringList buttons;
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) buttons.append(read(button));
    EXPECT_TRUE(buttons.contains("Copiar")) << buttons.join(',').toStdString();
    // Only the end of the label is fixed, the log path; the words before it may change.
    const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](QLabel* l) {
        return read(l).endsWith(QStringLiteral("/tmp/erros.log"));
    }));
}

// Covers the controls that on() leaves out, found by object name.
TEST_F(Accessibility, SearchAndTablePanelsAreNamedToo) {
    startSignedIn();
    // Both panels are opened by the user's own buttons before their controls are looked up.
    form->BotPesquisa->click();
    form->BitBtn3->click();
    QWidget* edit1 = form->findChild<QWidget*>("Edit1");
    ASSERT_NE(edit1, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(edit1)->text(QAccessible::Name), QStringLiteral("Digite o Nome do Fornecedor"));
    // Only asks for some name, not a certain wording. The ASSERT stops the test before a missing
    // button is used.
    for (const char* name : {"BitBtn1", "BitBtn4", "BitBtn5", "BitBtn6", "BotExportar"}) {
        QWidget* button = form->findChild<QWidget*>(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name).isEmpty()) << name;
    }
}
