/*
 * Drives the supplier form's search and table panels with mouse clicks and key presses, and checks
 * the current record, the focus, the enabled buttons and what is stored. The panels and the form's
 * edits share one dataset, dm->Fornecedor, so a move made in one place shows in the others. The
 * table's sort buttons reopen that dataset in another order, and the search then looks in the
 * column of that order. Both panels lie over the edits, so several tests check where keys go while
 * something is covered. The last two tests export the list to a CSV file through a replaced file
 * dialog and read back the result.
 */
#include "platform/dataset/client_data_set.h"
#include "platform/text/cp1252.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/db_navigator.h"
#include "tests/app/form_fixture.h"
#include "window/search_panel.h"
#include "window/table_panel.h"

#include <QApplication>
#include <QImage>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <fstream>

using namespace quivanel;
using fixtures::pressKey;
using fixtures::typeText;

namespace {

// In trade-name order: Alfa 0003, Botica 0004, Central 0001, Drogaria Sul 0005, Zeta 0002.
// In corporate-name order: 0002, 0003, 0001, 0005, 0004.
constexpr const char* kSuppliers =
    "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0001', 'Drogaria Central Ltda', 'Central');\n"
    "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0002', 'Alfa Insumos Ltda', 'Zeta');\n"
    "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0003', 'Beta Quimica Ltda', 'Alfa');\n"
    "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0004', 'Zulu Comercio Ltda', 'Botica');\n"
    "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0005', 'Farma Sul Ltda', 'Drogaria Sul');\n";

struct SearchAndTable : fixtures::FormFixture {
    void SetUp() override {
        seedSuppliers(kSuppliers);
        startSignedIn();
    }
    window::SearchPanel& search() { return *form->PainelPesquisa; }
    window::TablePanel& table() { return *form->PainelGrade; }
    std::string currentCode() { return dm->Fornecedor.fieldByName("CODIGO").asString(); }
    // Navigator, "&Pesquisa", "Formatar Nomes", "&Sair".
    std::vector<bool> buttonsEnabled() const {
        // The order of this list is the one kAllEnabled and kAllDisabled are compared in. BitBtn3,
        // which opens the table, is left out because it stays enabled while the search is shown.
        return {form->DBNavigator4->isEnabled(), form->BotPesquisa->isEnabled(), form->BitBtn2->isEnabled(),
                form->BotSairFormulas->isEnabled()};
    }
    void openSearch() { QTest::mouseClick(form->BotPesquisa, Qt::LeftButton); }
    // typeText() adds to the text already there, as "Bo" followed by "u" gives "Bou", and the
    // panel keeps its last text between openings. A new search term therefore needs the edit
    // cleared first.
    void retype(const std::string& text) {
        search().Edit1->clear();
        typeText(search().Edit1, text);
    }
};

const std::vector<bool> kAllEnabled{true, true, true, true};
const std::vector<bool> kAllDisabled{false, false, false, false};

TEST_F(SearchAndTable, TypingFindsTheNearestTradeNameAndAfterRazaoSocialTheCorporateName) {
    openSearch();
    EXPECT_TRUE(search().isVisible());
    EXPECT_EQ(search().geometry(), QRect(31, 80, 717, 449));
    EXPECT_EQ(focused(), search().Edit1);
    EXPECT_EQ(buttonsEnabled(), kAllDisabled);
    EXPECT_TRUE(form->BitBtn3->isEnabled());

    typeText(search().Edit1, "Bo");
    EXPECT_EQ(currentCode(), "0004");
    typeText(search().Edit1, "u");  // "Bou": nothing is equal, Central is the next
    EXPECT_EQ(currentCode(), "0001");
    EXPECT_EQ(focused(), search().Edit1) << "moving through the results leaves the focus where it is";
    EXPECT_EQ(form->EditFormula->text(), QStringLiteral("Drogaria Central Ltda"));

    // The order is changed from the table panel while the search stays open underneath. Closing
    // the table brings the search back, now working on the corporate name.
    QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
    QTest::mouseClick(table().BitBtn5, Qt::LeftButton);
    EXPECT_EQ(dm->Fornecedor.commandText(),
              "SELECT CODIGO, NOME, NOMEFANTASIA, ENDERECO, COMPLEMENTO, CEP, CIDADE, ESTADO, TEL, FAX, E_MAIL, SITE, "
              "CNPJ, IE, IM, PRAZO_PAGAMENTO from FORNECED order by NOME");
    QTest::mouseClick(table().BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(table().isVisible());

    search().Edit1->setFocus();
    // The result tells the two orders apart: by trade name the nearest to "Be" would be Botica,
    // 0004, and by corporate name it is Beta Quimica Ltda, 0003.
    retype("Be");
    EXPECT_EQ(currentCode(), "0003");  // Beta Quimica Ltda, whose trade name is Alfa
    retype("Fa");
    EXPECT_EQ(currentCode(), "0005");
    EXPECT_TRUE(take().empty());
}

// Disabled while the search is shown, the coloured captions turn grey: none of their colour is
// left in the picture of the button.
TEST_F(SearchAndTable, DisabledButtonsLookDisabled) {
    // Counts the pixels that match the caption colour exactly. The colour is taken from the Active
    // group, not from the button's present state, so the same one is looked for after the button
    // has been disabled.
    auto captionPixels = [](QPushButton* b) {
        const QImage image = b->grab().toImage();
        const QColor caption = b->palette().color(QPalette::Active, QPalette::ButtonText);
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == caption;
        return count;
    };
    const QList<QPushButton*> buttons{form->BotPesquisa, form->BitBtn2, form->BotSairFormulas};
    // Finding the colour while the buttons are enabled proves that the count works; without this,
    // the zeros expected below would prove nothing.
    for (QPushButton* b : buttons) EXPECT_GT(captionPixels(b), 0) << b->objectName().toStdString();
    openSearch();
    for (QPushButton* b : buttons) EXPECT_EQ(captionPixels(b), 0) << b->objectName().toStdString();
}

// The CNPJ column holds a punctuated CNPJ of letters and digits, and its sort button covers it.
TEST_F(SearchAndTable, TheCnpjColumnHoldsAPunctuatedAlphanumericCnpj) {
    widgets::DBGrid* grid = table().DBGrid2;
    // W and M are the widest capitals in common fonts, so a column with room for them holds other
    // alphanumeric CNPJs too. The width is measured with the grid's own font, which can differ
    // between systems.
    for (const char* cnpj : {"12.ABC.345/01DE-35", "WW.WWW.WWW/WWWW-00", "MM.MMM.MMM/MMMM-00"})
        EXPECT_GE(grid->columnWidth(2), grid->fontMetrics().horizontalAdvance(cnpj) + 8) << cnpj;
    // Adds up the grid's position, its frame and the column's place in the viewport, to get the
    // column's right edge in the coordinates of the panel that also holds the button.
    // QRect::right() is one less than the true edge, hence the + 1 below.
    const int columnRight = grid->x() + grid->frameWidth() + grid->columnViewportPosition(2) + grid->columnWidth(2);
    EXPECT_GE(table().BitBtn6->geometry().right() + 1, columnRight);
    EXPECT_EQ(table().BitBtn6->x(), 419);
}

TEST_F(SearchAndTable, EnterNormalisesTheTextSearchesAgainAndGoesToTheGrid) {
    openSearch();
    typeText(search().Edit1, "drogaria");
    // No name comes at or after the typed text, so the search ends on the last record, Zeta. Enter
    // then turns the text into "Drogaria", which leads to Drogaria Sul.
    EXPECT_EQ(currentCode(), "0002") << "small letters sort after every capital";
    pressKey(search().Edit1, Qt::Key_Return);
    EXPECT_EQ(search().Edit1->text(), QStringLiteral("Drogaria"));
    EXPECT_EQ(currentCode(), "0005");
    EXPECT_EQ(focused(), search().DBGrid1);
    EXPECT_TRUE(search().isVisible());
}

TEST_F(SearchAndTable, EscInTheTextAndEnterOrEscInTheGridReturnToTheEditingPanel) {
    struct Case {
        const char* name;
        bool fromGrid;
        Qt::Key key;
    };
    for (const Case& c : {Case{"Esc in Edit1", false, Qt::Key_Escape}, Case{"Enter in DBGrid1", true, Qt::Key_Return},
                          Case{"Esc in DBGrid1", true, Qt::Key_Escape}}) {
        SCOPED_TRACE(c.name);
        openSearch();
        retype("Alfa");
        // Each case sends its key to the text or to the grid. The grid cases first move one record
        // down, from Alfa 0003 to Botica 0004, to show that leaving the search keeps the record
        // reached there.
        QWidget* target = search().Edit1;
        std::string expected = "0003";
        if (c.fromGrid) {
            pressKey(search().Edit1, Qt::Key_Return);
            target = search().DBGrid1;
            pressKey(target, Qt::Key_Down);  // the grid moves the record: it stays current
            expected = "0004";
        }
        pressKey(target, c.key);
        EXPECT_FALSE(search().isVisible());
        // Esc is also the key of "&Sair", which closes the form. The panel has to use the key up
        // itself, or leaving the search would leave the whole window.
        EXPECT_TRUE(form->isVisible()) << "Esc did not reach \"&Sair\"";
        EXPECT_EQ(focused(), form->EditFormula);
        EXPECT_EQ(buttonsEnabled(), kAllEnabled);
        EXPECT_EQ(currentCode(), expected);
        EXPECT_EQ(form->DBEdit1->text(), text::fromCp1252(dm->Fornecedor.fieldByName("NOMEFANTASIA").asString()));
    }
}

TEST_F(SearchAndTable, EnterOrEscInACellKeepsOrDropsItsTextAndEndsTheSearch) {
    struct Case {
        Qt::Key key;
        const char* nome;
        ds::DataSetState state;
    };
    // The order matters little to the user but the clean-up matters here: the first case leaves
    // "X" pending in the record, and the Cancel at the end of the round brings back "Beta Quimica
    // Ltda" for the second.
    for (const Case& c : {Case{Qt::Key_Return, "X", ds::DataSetState::Edit},
                          Case{Qt::Key_Escape, "Beta Quimica Ltda", ds::DataSetState::Browse}}) {
        SCOPED_TRACE(c.nome);
        openSearch();
        retype("Alfa");
        pressKey(search().Edit1, Qt::Key_Return);
        search().DBGrid1->setCurrentIndex(search().DBGrid1->model()->index(0, 0));
        typeText(search().DBGrid1, "X");  // opens the cell's editor with the key
        QWidget* editor = QApplication::focusWidget();
        // If no editor had opened, the key would go to the grid, where Enter and Esc end the
        // search too, and the test would pass without touching a cell.
        ASSERT_NE(editor, search().DBGrid1);
        pressKey(editor, c.key);
        QTest::qWait(0);  // the grid closes its editor after the key
        EXPECT_FALSE(search().isVisible());
        EXPECT_EQ(focused(), form->EditFormula);
        EXPECT_EQ(dm->Fornecedor.fieldByName("NOME").asString(), c.nome);
        EXPECT_EQ(dm->Fornecedor.state(), c.state);
        form->DBNavigator4->button(widgets::NavigatorButton::Cancel)->click();
    }
}

TEST_F(SearchAndTable, OpeningAgainShowsTheLastTextWithoutSearching) {
    openSearch();
    typeText(search().Edit1, "Ze");
    EXPECT_EQ(currentCode(), "0002");
    pressKey(search().Edit1, Qt::Key_Escape);
    // Moves away from Zeta, which the text "Ze" had found. If opening the panel searched again,
    // the current record would return to 0002 instead of staying at 0003.
    form->DBNavigator4->button(widgets::NavigatorButton::First)->click();
    ASSERT_EQ(currentCode(), "0003");

    openSearch();
    EXPECT_EQ(search().Edit1->text(), QStringLiteral("Ze"));
    EXPECT_EQ(currentCode(), "0003");
}

TEST_F(SearchAndTable, SortButtonDropsUnstoredChangesAndStartsAtTheFirstInItsOrder) {
    form->EditFormula->setFocus();
    fixtures::typeText(form->EditFormula, " e Filhos");
    ASSERT_EQ(dm->Fornecedor.state(), ds::DataSetState::Edit);
    QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
    EXPECT_EQ(table().geometry(), QRect(8, 64, 764, 487));
    // Reopening the dataset for the new order gives up the pending edit without posting it, so the
    // stored name stays "Beta Quimica Ltda". This click settles no order, so the one by corporate
    // name follows and the first record is then certain: Alfa Insumos Ltda, 0002.
    QTest::mouseClick(table().BitBtn6, Qt::LeftButton);  // every CNPJ is NULL: the order of the engine
    QTest::mouseClick(table().BitBtn5, Qt::LeftButton);

    EXPECT_EQ(dm->Fornecedor.state(), ds::DataSetState::Browse);
    EXPECT_EQ(stored("0003", "NOME"), "Beta Quimica Ltda");
    EXPECT_EQ(currentCode(), "0002");
    EXPECT_EQ(form->EditFormula->text(), QStringLiteral("Alfa Insumos Ltda"));
    const auto* model = table().DBGrid2->model();
    EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("Alfa Insumos Ltda"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), text::fromCp1252("RAZ\xC3O SOCIAL"));
    EXPECT_TRUE(take().empty());
}

TEST_F(SearchAndTable, TableCoversTheSearchAndEscWithTheTableAloneIsSair) {
    openSearch();
    QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
    const QPoint middle = form->PainelDeFormulas->rect().center();
    // childAt() gives the innermost visible widget at the point, so the loop climbs its parents
    // until it meets one of the panels. Null means that neither is on top there.
    auto panelAt = [&](const QPoint& p) {
        for (QWidget* w = form->PainelDeFormulas->childAt(p); w; w = w->parentWidget())
            if (w == &search() || w == &table()) return w;
        return static_cast<QWidget*>(nullptr);
    };
    EXPECT_EQ(panelAt(middle), &table());
    QTest::mouseClick(table().BitBtn1, Qt::LeftButton);
    EXPECT_EQ(panelAt(middle), &search());
    pressKey(search().Edit1, Qt::Key_Escape);

    QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
    // Unlike the search, the table alone does not disable the form's buttons. Esc therefore still
    // reaches "&Sair" and closes the form.
    EXPECT_EQ(buttonsEnabled(), kAllEnabled);
    ASSERT_NE(focused(), nullptr);
    pressKey(focused(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

// The edits lie under both panels: none of them may take the focus or a key while covered, or
// typing would overwrite a supplier the user cannot see.
TEST_F(SearchAndTable, CoveredControlsTakeNoFocusAndVoltarGoesBackToTheSearch) {
    openSearch();
    typeText(search().Edit1, "Bo");
    QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
    // The casts give the list a single element type. The search's own edit is included because the
    // table covers it as well.
    for (QWidget* under : {static_cast<QWidget*>(form->EditFormula), static_cast<QWidget*>(form->DBEdit15),
                           static_cast<QWidget*>(search().Edit1)}) {
        under->setFocus();
        EXPECT_NE(focused(), under) << under->objectName().toStdString();
    }
    QTest::mouseClick(table().BitBtn1, Qt::LeftButton);
    EXPECT_EQ(focused(), search().Edit1);
    form->EditFormula->setFocus();
    EXPECT_EQ(focused(), search().Edit1) << "the edit is still under the search panel";
    typeText(focused(), "t");
    // The letter went to the search text, where "Bot" still finds Botica. The stored name checked
    // below confirms that it did not reach the supplier's record.
    EXPECT_EQ(search().Edit1->text(), QStringLiteral("Bot"));
    EXPECT_EQ(currentCode(), "0004");
    pressKey(focused(), Qt::Key_Escape);
    EXPECT_FALSE(search().isVisible());
    EXPECT_EQ(focused(), form->EditFormula);
    EXPECT_EQ(stored("0004", "NOME"), "Zulu Comercio Ltda");

    // The table alone: a move in its grid leaves the focus there, not in the edit underneath.
    QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
    // With the table alone, moving to another record refreshes the edits underneath, and that must
    // not pull the focus away from the grid.
    table().DBGrid2->setFocus();
    pressKey(table().DBGrid2, Qt::Key_Down);
    EXPECT_EQ(focused(), table().DBGrid2);
    QTest::mouseClick(table().BitBtn1, Qt::LeftButton);
    form->EditFormula->setFocus();
    EXPECT_EQ(focused(), form->EditFormula) << "uncovered, the edit takes the focus again";
    EXPECT_TRUE(take().empty());
}

}  // namespace

TEST_F(SearchAndTable, ExportWritesTheListInThePanelsOrder) {
    // The values are chosen to strain a CSV file: a leading equals sign, a semicolon, a line break
    // and quotes. They are written directly to the database, so the sort click below is also what
    // makes the dataset read them.
    db.runSql("update FORNECED set NOME = '=cmd|''/c calc''!A1', CIDADE = 'S\xE3o Paulo; SP' where CODIGO = '0003';\n"
              "update FORNECED set NOME = 'Linha\r\nQuebrada \"Ltda\"' where CODIGO = '0002';\n");
    QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
    QTest::mouseClick(table().BitBtn5, Qt::LeftButton);  // corporate-name order
    const std::string file = db.folder().string() + "/fornecedores.csv";
    table().chooseExportFile = [&] { return QString::fromStdString(file); };
    QTest::mouseClick(table().BotExportar, Qt::LeftButton);

    // Binary mode keeps the CR LF pairs as written, which the checks below rely on.
    std::ifstream in(file, std::ios::binary);
    const std::string csv((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
              "\"C\xF3" "digo\";\"Fornecedor\";\"Nome Fantasia\";\"Endere\xE7o\";\"Bairro\";\"CEP\";\"Cidade\";\"Estado\";"
              "\"Tel\";\"Fax\";\"E-Mail\";\"Site\";\"CNPJ\";\"I.E\";\"I.M\";\"Prazo de Pagamento\"");
    std::vector<std::string> codes;
    // Starts at the end of the header and takes the four characters after each row break.
    // Searching for the break together with "000" passes over the one inside "Linha Quebrada", and
    // the size check stops at the final break. The equals sign sorts before the letters, so 0003
    // comes first.
    for (std::size_t at = csv.find("\r\n"); at != std::string::npos && at + 6 < csv.size(); at = csv.find("\r\n000", at + 2))
        codes.push_back(csv.substr(at + 2, 4));
    EXPECT_EQ(codes, (std::vector<std::string>{"0003", "0001", "0005", "0002", "0004"}));  // by NOME
    // The apostrophe put before the equals sign makes a spreadsheet take the cell as text and not
    // as a formula. The quotes keep the semicolon in the city from starting a new column.
    EXPECT_NE(csv.find("0003;\"'=cmd|'/c calc'!A1\";\"Alfa\";;;;\"S\xE3o Paulo; SP\";"), std::string::npos) << csv;
    EXPECT_NE(csv.find("0002;\"Linha\r\nQuebrada \"\"Ltda\"\"\";\"Zeta\";"), std::string::npos) << csv;
    const auto shown = take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "5 fornecedores exportados para " + file + ".");
}

TEST_F(SearchAndTable, ExportNamesTheFileAsTheUserChoseIt) {
    const QString folder = QString::fromStdString(db.folder().string()) + QString::fromUtf8("/exportação");
    // The path is built from UTF-16, so the accented folder name does not depend on how narrow
    // strings are encoded. The message is compared in Windows-1252, where the same letters are the
    // single bytes E7 and E3.
    std::filesystem::create_directory(std::filesystem::path(folder.toStdU16String()));
    QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
    table().chooseExportFile = [&] { return folder + "/lista.csv"; };
    QTest::mouseClick(table().BotExportar, Qt::LeftButton);
    const std::string shownFolder = db.folder().string() + "/exporta\xE7\xE3o";
    auto shown = take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "5 fornecedores exportados para " + shownFolder + "/lista.csv.");
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path((folder + "/lista.csv").toStdU16String())));

    // The folder "falta" does not exist, so the file cannot be created. The failure must come as
    // one error report that names the full path, accents included.
    table().chooseExportFile = [&] { return folder + "/falta/lista.csv"; };
    QTest::mouseClick(table().BotExportar, Qt::LeftButton);
    shown = take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, widgets::MessageKind::ErrorReport);
    EXPECT_NE(shown[0].text.find(shownFolder + "/falta/lista.csv."), std::string::npos) << shown[0].text;
}
