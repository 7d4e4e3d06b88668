/*
 * Drives data-bound edits with key, focus and clipboard events and follows the text to the record
 * set and on to the database. A typed character puts the set into editing, the edit keeps the text
 * as modified, and leaving the edit or storing the record writes it to the field. In the other
 * direction a move or a write by code refreshes the text. The fixture supplies the set, its
 * source, the message recorder and the beep count; EditWindow supplies the edits, with the focus
 * in the first.
 */
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_text.h"

#include "tests/platform/widgets/widgets_fixture.h"

#include <QClipboard>
#include <QMessageBox>
#include <QTimer>
#include <QTest>
#include <QVBoxLayout>

using namespace quivanel;
using namespace quivanel::widgets;
using namespace quivanel::widgets::testing;

namespace {

// A window with edits on some fields of the supplier record set, focus in the first.
struct EditWindow {
    // Parent of the edits, which Qt deletes with it; the vector below only points at them.
    QWidget window;
    std::vector<DBEdit*> edits;

    EditWindow(ds::DataSource& source, std::initializer_list<const char*> fields) {
        auto* layout = new QVBoxLayout(&window);
        for (const char* f : fields) {
            auto* e = new DBEdit(&window);
            e->bind(&source, f);
            layout->addWidget(e);
            edits.push_back(e);
        }
        // The window must be active before an edit can really hold the focus, which the key and
        // exit tests depend on.
        showActive(window);
        edits.front()->setFocus();
    }
    DBEdit& operator[](std::size_t i) { return *edits.at(i); }
};

using DBEditTest = SupplierSet;

}  // namespace

TEST_F(DBEditTest, TypingPutsTheRecordIntoEditingAndTheTextReachesTheFieldAtStore) {
    seed({{"0001", "Alfa"}});
    set.open();
    EditWindow w(source, {"NOMEFANTASIA"});
    EXPECT_EQ(w[0].text(), "Alfa");

    w[0].setCursorPosition(0);
    QTest::keyClicks(&w[0], "Z");
    EXPECT_EQ(set.state(), ds::DataSetState::Edit);
    EXPECT_TRUE(w[0].isModified());
    // Going into editing did not put the text back over the typed character.
    EXPECT_EQ(w[0].text(), "ZAlfa");
    // The field lags behind the edit: it still holds Alfa until the post below collects the text.
    EXPECT_EQ(set.fieldByName("NOMEFANTASIA").asString(), "Alfa");

    set.post();
    EXPECT_EQ(stored("NOMEFANTASIA"), (std::vector<std::string>{"0001=ZAlfa"}));
    EXPECT_FALSE(w[0].isModified());
}

TEST_F(DBEditTest, TypingIntoAnEmptySetStartsAnInsertThatKeepsTheTypedText) {
    set.events.afterInsert = [](ds::ClientDataSet& d) { d.fieldByName("CODIGO").setAsString("0001"); };
    set.open();
    EditWindow w(source, {"NOME", "NOMEFANTASIA"});
    w[1].setFocus();

    QTest::keyClicks(&w[1], "Nova");
    EXPECT_EQ(set.state(), ds::DataSetState::Insert);
    EXPECT_EQ(w[1].text(), "Nova");
    EXPECT_EQ(w[0].text(), "");

    set.post();
    EXPECT_EQ(stored("NOMEFANTASIA"), (std::vector<std::string>{"0001=Nova"}));
}

TEST_F(DBEditTest, LeavingWritesTheFieldBeforeExitedAndWritesFromElsewhereAreShown) {
    seed({{"0001", "Alfa"}, {"0002", "Beta"}});
    set.open();
    EditWindow w(source, {"NOMEFANTASIA", "NOME"});
    std::string fieldAtExit;
    // Reads the field inside the signal, which shows that the write came before it and not just by
    // the end of the Tab.
    QObject::connect(&w[0], &DBEdit::exited, [&] { fieldAtExit = set.fieldByName("NOMEFANTASIA").asString(); });

    QTest::keyClicks(&w[0], "X");
    QTest::keyClick(&w[0], Qt::Key_Tab);
    ASSERT_TRUE(w[1].hasFocus());
    EXPECT_EQ(fieldAtExit, "AlfaX");
    EXPECT_FALSE(w[0].isModified());

    set.fieldByName("NOMEFANTASIA").setAsString("Outro");
    EXPECT_EQ(w[0].text(), "Outro");
    // Drops both AlfaX and Outro, so the move that follows has no pending change to store.
    set.cancel();
    set.next();
    EXPECT_EQ(w[0].text(), "Beta");
}

TEST_F(DBEditTest, TextSetByTheProgramIsAChangeUntilTheFieldIsShownAgain) {
    seed({{"0001", "Alfa"}, {"0002", "Beta"}});
    set.open();
    EditWindow w(source, {"NOMEFANTASIA", "NOME"});

    w[1].setText("Cidade");  // browsing: it gives way once the record goes into editing
    EXPECT_TRUE(w[1].isModified());
    set.edit();
    EXPECT_EQ(w[1].text(), "Alfa");

    // The set is now in the Edit state already, so no change of state puts Alfa back and the post
    // takes the text.
    w[1].setText("Cidade");
    set.post();
    EXPECT_EQ(stored("NOME"), (std::vector<std::string>{"0001=Cidade", "0002=Beta"}));
}

TEST_F(DBEditTest, AMessageBoxTakingTheFocusIsNeitherAnExitNorAnEntry) {
    seed({{"0001", "Alfa"}});
    set.open();
    EditWindow w(source, {"NOMEFANTASIA", "NOME"});
    int entries = 0, exits = 0;
    QObject::connect(&w[1], &DBEdit::entered, [&] { ++entries; });
    QObject::connect(&w[1], &DBEdit::exited, [&] { ++exits; });
    w[1].setFocus();
    QTest::keyClicks(&w[1], "X");

    // Queued beforehand because plain() blocks in the box's own event loop, where the timer then
    // closes it.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    QtMessageService().plain("Pronto");
    showActive(w.window);  // the focus comes back with the window
    EXPECT_TRUE(w[1].hasFocus());
    EXPECT_EQ(w[1].text(), "AlfaX");
    // The typed X stays in the edit alone; an exit would have written AlfaX here.
    EXPECT_EQ(set.fieldByName("NOME").asString(), "Alfa");
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(exits, 0);
}

TEST_F(DBEditTest, DBTextShowsTheFieldOfTheCurrentRecord) {
    seed({{"0001", "Alfa"}, {"0002", "Beta"}});
    DBText code;
    code.bind(&source, "CODIGO");
    EXPECT_EQ(code.text(), "");
    set.open();
    EXPECT_EQ(code.text(), "0001");
    set.next();
    EXPECT_EQ(code.text(), "0002");
}

TEST_F(DBEditTest, TheMaximumLengthIsTheCapacityUnlessSetAndRefusesSilently) {
    seed({{"0001", "Alfa"}});
    set.open();
    EditWindow w(source, {"CEP", "NOMEFANTASIA"});
    // CEP holds ten characters, so the last two of the twelve digits are dropped.
    QTest::keyClicks(&w[0], "123456789012");
    EXPECT_EQ(w[0].text(), "1234567890");

    w[1].setMaxChars(6);
    w[1].setFocus();
    QTest::keyClicks(&w[1], "xyz");
    EXPECT_EQ(w[1].text(), "Alfaxy");
    EXPECT_EQ(beeps, 0);

    // A paste is cut to the maximum, as typing would stop: at the end, inside, over a selection.
    struct Paste { int cursor, selected; const char* clip; const char* result; };
    // With a maximum of 6, Alfa leaves room for two characters. In the third case the selected lf
    // goes first, leaving Aa and room for four, so 1234 of 123456 goes in.
    const Paste pastes[] = {{2, 0, "1234", "Al12fa"}, {4, 0, "123", "Alfa12"}, {1, 2, "123456", "A1234a"}};
    for (const Paste& p : pastes) {
        w[1].setText("Alfa");
        w[1].setSelection(p.cursor, p.selected);
        if (!p.selected) w[1].setCursorPosition(p.cursor);
        QApplication::clipboard()->setText(p.clip);
        QTest::keyClick(&w[1], Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(w[1].text(), p.result) << p.clip;
    }
    set.post();
    EXPECT_EQ(stored("NOMEFANTASIA"), (std::vector<std::string>{"0001=A1234a"}));
    EXPECT_EQ(beeps, 0);
}

TEST_F(DBEditTest, StoredTextTheEditCouldNotTakeIsShownAndNotWrittenBack) {
    const std::string longName(40, 'L');
    // The literal is split before B, which would otherwise be read as another hex digit of the
    // last escape.
    const std::string undefinedBytes = "A\x81\x8D\x8F\x90\x9D" "B";
    // Inserted past the edits, so the values are ones that typing could not have made: undefined
    // codes and a name longer than the maximum set below.
    connection.executeDirect("insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0001', ?, ?)",
                             {undefinedBytes, longName});
    set.open();
    EditWindow w(source, {"NOMEFANTASIA", "ENDERECO", "NOME", "CEP"});
    w[0].setMaxChars(35);
    EXPECT_EQ(w[0].text().size(), 40);
    EXPECT_EQ(w[1].text(), "");
    EXPECT_EQ(w[2].text().size(), 7);

    // Through every edit and into the last, then a change there, stored.
    for (int i = 0; i < 3; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(w[3].hasFocus());
    QTest::keyClicks(&w[3], "9");
    set.post();
    EXPECT_EQ(stored("NOMEFANTASIA"), (std::vector<std::string>{"0001=" + longName}));
    // An empty edit that was only passed through leaves the null as it is, not an empty string.
    EXPECT_EQ(stored("ENDERECO"), (std::vector<std::string>{"0001=<null>"}));
    EXPECT_EQ(stored("NOME"), (std::vector<std::string>{"0001=" + undefinedBytes}));
    EXPECT_EQ(stored("CEP"), (std::vector<std::string>{"0001=9"}));
}

TEST_F(DBEditTest, AnIntegerFieldTakesOnlyDigitsAndSigns) {
    seed({{"0001", "Alfa"}});
    set.open();
    EditWindow w(source, {"PRAZO_PAGAMENTO"});
    // The letter and the space are refused one by one, with a beep each, while 2 still gets in.
    QTest::keyClicks(&w[0], "-1a2 ");
    EXPECT_EQ(w[0].text(), "-12");
    EXPECT_EQ(beeps, 2);

    // One bad character refuses the whole paste, so the 3 does not enter either and there is a
    // single beep.
    QApplication::clipboard()->setText("3x");
    QTest::keyClick(&w[0], Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w[0].text(), "-12");
    EXPECT_EQ(beeps, 3);

    set.post();
    EXPECT_EQ(stored("PRAZO_PAGAMENTO"), (std::vector<std::string>{"0001=-12"}));
}

TEST_F(DBEditTest, ACharacterWindows1252CannotHoldIsRefusedTypedOrPasted) {
    seed({{"0001", "Alfa"}});
    set.open();
    EditWindow w(source, {"NOMEFANTASIA"});
    typeText(w[0], QString::fromUtf8(" \xE2\x82\xAC\xCE\xA9\xC3\xA9"));  // " €Ωé"
    EXPECT_EQ(w[0].text(), QString::fromUtf8("Alfa \xE2\x82\xAC\xC3\xA9"));
    EXPECT_EQ(beeps, 1);

    QApplication::clipboard()->setText(QString::fromUtf8("x\xE2\x86\x92y"));  // "x→y"
    QTest::keyClick(&w[0], Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(w[0].text(), QString::fromUtf8("Alfa \xE2\x82\xAC\xC3\xA9"));

    set.post();
    EXPECT_EQ(stored("NOMEFANTASIA"), (std::vector<std::string>{"0001=Alfa \x80\xE9"}));
}

TEST_F(DBEditTest, TheCnpjMaskShowsLiteralsStoresTheEnteredCharactersAndTakesLettersFirst) {
    struct Case {
        const char* typed;
        const char* shown;
        const char* stored;
        int beeps;
    };
    // The first twelve places take letters, raised to upper case, and the last two only digits:
    // the A in the third case beeps and leaves its place open. A typed dot where the mask already
    // has one is absorbed without a beep, unlike #.
    const Case cases[] = {
        {"12345678000195", "12.345.678/0001-95", "12345678000195", 0},
        {"12abc34501de35", "12.ABC.345/01DE-35", "12ABC34501DE35", 0},
        {"1234567890123A", "12.345.678/9012-3_", "1234567890123", 1},
        {"12#3", "12.3__.___/____-__", "123", 1},
        {"12.345", "12.345.___/____-__", "12345", 0},
    };
    seed({{"0001", "Alfa"}});
    set.open();
    EditWindow w(source, {"CNPJ", "NOME"});
    w[0].setCnpjMask();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        beeps = 0;
        w[0].setFocus();
        // Each case starts from what the last one left, so the places are emptied and the cursor
        // sent to the first.
        w[0].selectAll();
        QTest::keyClick(&w[0], Qt::Key_Delete);
        w[0].home(false);
        QTest::keyClicks(&w[0], c.typed);
        EXPECT_EQ(w[0].displayText(), c.shown);
        EXPECT_EQ(beeps, c.beeps);
        w[1].setFocus();
        EXPECT_EQ(set.fieldByName("CNPJ").asString(), c.stored);
    }
    set.post();
    EXPECT_EQ(stored("CNPJ"), (std::vector<std::string>{"0001=12345"}));
}

TEST_F(DBEditTest, StoredCnpjWithPunctuationOrAnotherLengthIsShownAndKept) {
    for (const char* cnpj : {"12.345.678/0001-95", "123", "1234567890123456789", "ab.cde"}) {
        SCOPED_TRACE(cnpj);
        connection.executeDirect("delete from FORNECED");
        connection.executeDirect("insert into FORNECED (CODIGO, NOME, CNPJ) values ('0001', 'A', ?)", {std::string(cnpj)});
        // The row was replaced behind the set's back, so it has to be read again.
        set.close();
        set.open();
        EditWindow w(source, {"CNPJ", "NOME"});
        w[0].setCnpjMask();
        EXPECT_FALSE(w[0].displayText().isEmpty());
        QTest::keyClick(&w[0], Qt::Key_Tab);
        // A change in another field makes the post write the record, which would expose a CNPJ
        // altered by the mask.
        QTest::keyClicks(&w[1], "B");
        set.post();
        EXPECT_EQ(stored("CNPJ"), (std::vector<std::string>{std::string("0001=") + cnpj}));
    }
}

TEST_F(DBEditTest, AFailedWriteOnLeavingIsReportedAndKeepsTheFocusAndTheText) {
    seed({{"0001", "Alfa"}});
    set.open();
    EditWindow w(source, {"PRAZO_PAGAMENTO", "NOME"});
    int exits = 0;
    QObject::connect(&w[0], &DBEdit::exited, [&] { ++exits; });
    // A lone sign passes the key filter but is no integer, so the failure comes only when Tab
    // writes the field.
    QTest::keyClicks(&w[0], "+");
    QTest::keyClick(&w[0], Qt::Key_Tab);

    ASSERT_EQ(messageKinds(), (std::vector<MessageKind>{MessageKind::ErrorReport}));
    EXPECT_EQ(messages.recorded[0].text, "'+' is not a valid integer value");
    EXPECT_TRUE(w[0].hasFocus());
    EXPECT_EQ(w[0].text(), "+");
    EXPECT_TRUE(w[0].isModified());
    EXPECT_EQ(exits, 0);

    // Goes after the kept sign, giving +5, which the field then holds as 5.
    QTest::keyClicks(&w[0], "5");
    QTest::keyClick(&w[0], Qt::Key_Tab);
    EXPECT_TRUE(w[1].hasFocus());
    EXPECT_EQ(set.fieldByName("PRAZO_PAGAMENTO").asString(), "5");
    EXPECT_EQ(exits, 1);
}
