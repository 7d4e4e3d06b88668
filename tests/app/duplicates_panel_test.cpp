// The duplicates panel as the user meets it: opened from the editing panel, the groups in a
// read-only grid a screen reader can read, a merge confirmed in a box, and the export.
#include "data/supplier_merge.h"
#include "platform/dataset/client_data_set.h"
#include "platform/text/cp1252.h"
#include "platform/widgets/db_edit.h"
#include "tests/app/form_fixture.h"
#include "window/duplicates_panel.h"
#include "window/table_panel.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <fstream>

using namespace quivanel;
using quivanel::fixtures::FormFixture;

namespace {

// Text with no Windows-1252 form becomes a marker instead of failing on an empty optional, so the
// comparison fails and shows it.
std::string cp1252(const QString& text) { return text::toCp1252(text).value_or("<not Windows-1252>"); }

struct Duplicates : FormFixture {
    void SetUp() override {
        // 0001 and 0002 hold the same CNPJ digits, one plain and one punctuated, so they form a
        // group; 0003 and 0004 share nothing yet. The document rows spell the trade names in other
        // cases, so the counts also show that case is ignored: 'ALFA COMERCIAL' and 'alfa
        // comercial' both belong to 0002.
        seedSuppliers(
            "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA, CNPJ, CIDADE) values ('0001', 'Alfa Quimica Ltda', "
            "'Alfa Quimica', '11222333000181', 'Campinas');\n"
            "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA, CNPJ, CIDADE) values ('0002', 'Alfa Comercial', "
            "'Alfa Comercial', '11.222.333/0001-81', 'Campinas');\n"
            "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0003', 'Beta Ltda', 'Beta');\n"
            "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0004', 'Gama Ltda', 'Gama');\n"
            "insert into NFISCAL (NUMERO, FORNECEDOR) values (1, 'ALFA COMERCIAL');\n"
            "insert into NFISCAL (NUMERO, FORNECEDOR) values (2, 'Alfa Quimica');\n"
            "insert into COMPEDID (PEDIDO, ITEM, FORNECEDOR) values (1, 1, 'alfa comercial');\n");
        startSignedIn();
        take();
    }

    // The pointer is dereferenced unchecked, so a test calls open() first, which asserts that the
    // panel exists.
    window::DuplicatesPanel& panel() { return *form->PainelDuplicados; }
    QAbstractItemModel& grid() { return *panel().GradeDuplicados->model(); }
    std::string cell(int row, int column) { return cp1252(grid().index(row, column).data().toString()); }
    // Takes in every column the model has, so a column added or dropped breaks the comparison as
    // well as a wrong value.
    std::vector<std::string> row(int r) {
        std::vector<std::string> cells;
        for (int c = 0; c < grid().columnCount(); ++c) cells.push_back(cell(r, c));
        return cells;
    }
    void open() {
        QTest::mouseClick(form->BotDuplicados, Qt::LeftButton);
        ASSERT_NE(form->PainelDuplicados, nullptr);
    }
    // Sets the current row, the one BotManter keeps and BotJuntar merges; column 3 is the
    // corporate name, but the row is what counts.
    void choose(int row) { panel().GradeDuplicados->setCurrentIndex(grid().index(row, 3)); }
};

}  // namespace

TEST_F(Duplicates, ButtonFollowsFormatarNomesAndOpensTheGroupsInAReadOnlyGrid) {
    EXPECT_EQ(form->BotDuplicados->text(), "Duplicados");
    EXPECT_EQ(form->BotDuplicados->font(), form->BitBtn2->font());
    EXPECT_EQ(form->BotDuplicados->palette().color(QPalette::ButtonText), form->BitBtn2->palette().color(QPalette::ButtonText));
    // A search disables both buttons and HabilitaBotoes gives them back. This has to be undone
    // before open(), because a disabled button ignores the click.
    form->BotPesquisaClick();
    EXPECT_FALSE(form->BitBtn2->isEnabled());
    EXPECT_FALSE(form->BotDuplicados->isEnabled());
    form->HabilitaBotoes();
    EXPECT_TRUE(form->BotDuplicados->isEnabled());

    // Written straight to the database after sign-in, so the second group appears only if opening
    // the panel reads the database. 'GAMA ' and 'Gama' match despite the case and the trailing
    // space.
    db.runSql("update FORNECED set NOMEFANTASIA = 'GAMA ' where CODIGO = '0003';\n");  // 0003 and 0004 by name
    open();
    EXPECT_TRUE(panel().isVisible());
    ASSERT_EQ(grid().rowCount(), 4);
    // The last five cells count the documents under the trade name, in the order NFISCAL, COMPRAS,
    // ESTLOTE, MOVEST, COMPEDID. For 0002 below, one NFISCAL row and one COMPEDID row give 1, 0,
    // 0, 0, 1.
    EXPECT_EQ(row(0), (std::vector<std::string>{"1", "CNPJ", "0001", "Alfa Quimica Ltda", "Alfa Quimica",
                                                "11222333000181", "Campinas", "1", "0", "0", "0", "0"}));
    EXPECT_EQ(row(1), (std::vector<std::string>{"1", "CNPJ", "0002", "Alfa Comercial", "Alfa Comercial",
                                                "11.222.333/0001-81", "Campinas", "1", "0", "0", "0", "1"}));
    // Joined without separators: group 2, the reason "Nome fantasia", then the code 0003.
    EXPECT_EQ(cell(2, 0) + cell(2, 1) + cell(2, 2), "2Nome fantasia0003");
    EXPECT_EQ(cell(3, 2), "0004");
    EXPECT_EQ(cp1252(panel().Situacao->text()), "2 grupo(s), 4 fornecedores em duplicidade.");
    EXPECT_EQ(panel().GradeDuplicados->editTriggers(), QAbstractItemView::NoEditTriggers);

    // What a screen reader reads: the grid's name, its column titles and its cells.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(panel().GradeDuplicados);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name), "Fornecedores em duplicidade");
    ASSERT_NE(a->tableInterface(), nullptr);
    EXPECT_EQ(a->tableInterface()->columnDescription(3), text::fromCp1252("Raz\xE3o Social"));
    // Row 1, column 4 is the trade name of 0002, so the accessible cell must use the same row and
    // column numbers as the model.
    QAccessibleInterface* c = a->tableInterface()->cellAt(1, 4);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->text(QAccessible::Name), "Alfa Comercial");

    // The table panel opens beneath it, so it makes way.
    QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
    EXPECT_FALSE(panel().isVisible());
    EXPECT_TRUE(form->PainelGrade->isVisible());
}

// The edits lie under the panel: typing must not reach a supplier the user cannot see.
TEST_F(Duplicates, CoveredEditsTakeNoFocusUntilThePanelCloses) {
    open();
    form->EditFormula->setFocus();
    EXPECT_NE(focused(), form->EditFormula);
    QTest::mouseClick(panel().BotVoltar, Qt::LeftButton);
    EXPECT_FALSE(panel().isVisible());
    // The same call now succeeds, which shows that the refusal above came from the open panel and
    // not from the edit itself.
    form->EditFormula->setFocus();
    EXPECT_EQ(focused(), form->EditFormula);
}

TEST_F(Duplicates, MergeAfterConfirmingReadsTheRegisterAgainWithTheKeptSupplierCurrent) {
    open();
    QTest::mouseClick(panel().BotJuntar, Qt::LeftButton);  // nothing kept yet
    auto shown = take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, widgets::MessageKind::Warning);

    // The kept supplier and the current row are separate choices: BotManter remembers row 0, then
    // the current row moves on to the supplier to be merged away.
    choose(0);
    QTest::mouseClick(panel().BotManter, Qt::LeftButton);
    EXPECT_EQ(panel().keptCode(), "0001");
    EXPECT_EQ(cell(0, 0), "1 (mantido)");
    choose(1);
    // Set before the click, because the box is answered while the click is still being handled.
    messages.confirmAnswer = false;
    QTest::mouseClick(panel().BotJuntar, Qt::LeftButton);
    shown = take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, widgets::MessageKind::Confirm);
    // Both names are listed with their counts, but only the records of the merged supplier change.
    // The literal is split after \xED because the "d" that follows is a hex digit and would be
    // read as part of the escape.
    EXPECT_EQ(shown[0].text,
              "Juntar o fornecedor 0002 - Alfa Comercial (Nome Fantasia \"Alfa Comercial\") ao fornecedor 0001 - Alfa "
              "Quimica Ltda (Nome Fantasia \"Alfa Quimica\")?\n\n"
              "Registros com o nome \"Alfa Comercial\", que passam para \"Alfa Quimica\": NFISCAL 1, COMPRAS 0, "
              "ESTLOTE 0, MOVEST 0, COMPEDID 1.\n"
              "Registros com o nome \"Alfa Quimica\": NFISCAL 1, COMPRAS 0, ESTLOTE 0, MOVEST 0, COMPEDID 0.\n\n"
              "O fornecedor 0002 ser\xE1 exclu\xED" "do. Isto n\xE3o pode ser desfeito.");
    EXPECT_EQ(stored("0002", "NOME"), "Alfa Comercial");  // declined: nothing merged

    // Moves off 0001, so the later check on CODIGO passes only if the merge itself makes the kept
    // supplier current.
    dm->Fornecedor.last();  // the editing panel on another supplier
    messages.confirmAnswer = true;
    // Nothing is chosen again: the kept supplier and the current row survive the declined box.
    QTest::mouseClick(panel().BotJuntar, Qt::LeftButton);
    shown = take();
    // The confirmation is recorded first and the outcome second, hence the index 1 below.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].kind, widgets::MessageKind::Plain);
    // The 2 is the sum of what the box announced for the merged name: NFISCAL 1 and COMPEDID 1.
    EXPECT_EQ(shown[1].text, "O fornecedor 0002 foi juntado ao fornecedor 0001: 2 registros passaram para \"Alfa Quimica\".");
    EXPECT_EQ(stored("0002", "NOME"), "<none>");
    EXPECT_EQ(dm->Fornecedor.recordCount(), 3u);
    EXPECT_EQ(dm->Fornecedor.fieldByName("CODIGO").asString(), "0001");
    EXPECT_EQ(cp1252(form->DBEdit1->text()), "Alfa Quimica");
    // 0001, 0003 and 0004 remain and have neither a CNPJ nor a trade name in common, so the panel
    // has read its groups again and found none.
    EXPECT_EQ(grid().rowCount(), 0);
    EXPECT_EQ(cp1252(panel().Situacao->text()), "Nenhum fornecedor em duplicidade foi encontrado.");
}

TEST_F(Duplicates, RefusalsAreToldAndChangeNothing) {
    // The two lots differ only in FORNECEDOR. Renaming 'Alfa Comercial' to 'Alfa Quimica' would
    // make them the same lot twice, so the merge has to be refused.
    db.runSql("insert into ESTLOTE (COMPONENTE, LOTE, FORNECEDOR, LOCAL_ESTOQUE) values ('C1', 'L1', 'Alfa Quimica', 'A');\n"
              "insert into ESTLOTE (COMPONENTE, LOTE, FORNECEDOR, LOCAL_ESTOQUE) values ('C1', 'L1', 'Alfa Comercial', 'A');\n");
    open();
    choose(0);
    QTest::mouseClick(panel().BotManter, Qt::LeftButton);
    choose(1);
    QTest::mouseClick(panel().BotJuntar, Qt::LeftButton);
    auto shown = take();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].kind, widgets::MessageKind::Warning);
    // The message names the clashing lot, so the user can find it; only that part of the text is
    // fixed here.
    EXPECT_NE(shown[1].text.find("componente C1, lote L1, local A"), std::string::npos) << shown[1].text;
    EXPECT_EQ(stored("0002", "NOME"), "Alfa Comercial");

    // A supplier being edited in the editing panel must be stored or cancelled first.
    dm->Fornecedor.edit();
    // The changed field leaves an unstored edit open in the record set that the merge would have
    // to read again.
    dm->Fornecedor.fieldByName("TEL").setAsString("1234");
    // Removes the cause of the first refusal, so the second one can come only from the open edit.
    // The kept supplier and the current row still stand from before.
    db.runSql("delete from ESTLOTE;\n");
    QTest::mouseClick(panel().BotJuntar, Qt::LeftButton);
    shown = take();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[1].text.find("Grave-o ou cancele"), std::string::npos) << shown[1].text;
    EXPECT_EQ(stored("0002", "NOME"), "Alfa Comercial");
}

TEST_F(Duplicates, ExportWritesTheGroupsWithTheRegistersCsvRules) {
    // One name tests two rules: the leading "=" gets an apostrophe before it, and the semicolon
    // stays inside the quotes instead of starting a new cell.
    db.runSql("update FORNECED set NOME = '=Alfa; Comercial' where CODIGO = '0002';\n");
    open();
    const std::string file = db.folder().string() + "/duplicados.csv";
    // Stands in for the file dialog, which would otherwise wait for a user. It captures the path
    // by reference, so the path has to outlive the click.
    panel().chooseExportFile = [&] { return QString::fromStdString(file); };
    QTest::mouseClick(panel().BotExportar, Qt::LeftButton);
    // Binary, so that the \r\n line ends are compared as they were written.
    std::ifstream in(file, std::ios::binary);
    const std::string csv((std::istreambuf_iterator<char>(in)), {});
    // Values made of digits alone go unquoted and keep their leading zeros, as in 0001, while the
    // punctuated CNPJ is quoted as text. The header splits its literal after \xF3 because "d" is a
    // hex digit.
    EXPECT_EQ(csv,
              "\"Grupo\";\"Igual em\";\"C\xF3" "digo\";\"Raz\xE3o Social\";\"Nome Fantasia\";\"CNPJ\";\"Cidade\";"
              "\"NFISCAL\";\"COMPRAS\";\"ESTLOTE\";\"MOVEST\";\"COMPEDID\"\r\n"
              "1;\"CNPJ\";0001;\"Alfa Quimica Ltda\";\"Alfa Quimica\";11222333000181;\"Campinas\";1;0;0;0;0\r\n"
              "1;\"CNPJ\";0002;\"'=Alfa; Comercial\";\"Alfa Comercial\";\"11.222.333/0001-81\";\"Campinas\";1;0;0;0;1\r\n");
    const auto shown = take();
    ASSERT_EQ(shown.size(), 1u);
    // The message counts suppliers, not groups: one group of two gives 2.
    EXPECT_EQ(shown[0].text, "2 fornecedores em duplicidade exportados para " + file + ".");
}
