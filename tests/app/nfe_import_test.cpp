// "Importar NF-e" in the real window: a known supplier's differences put into its record, an
// unknown one inserted with the invoice's values, each stored through the usual checks; the
// list of several invoices; and the one message of each file that cannot be imported.
#include "platform/dataset/client_data_set.h"
#include "platform/text/cp1252.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/qt_translations.h"
#include "tests/app/form_fixture.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/table_rows.h"
#include "window/nfe_import.h"
#include "window/nfe_reader.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace quivanel;
using widgets::MessageKind;

namespace {

// The tables that refer to a supplier by its trade name in FORNECEDOR, not by its code. A rename
// must therefore be carried into them, and a post without a rename must leave them as they were.
constexpr const char* kFiveTables[] = {"NFISCAL", "COMPRAS", "ESTLOTE", "MOVEST", "COMPEDID"};

// QUIVANEL_SOURCE_DIR must be set before the test program starts: kKnown and kUnknown call this
// during static initialisation, ahead of main, and a std::string cannot be built from the null
// that getenv gives for an unset variable.
QString source(const std::string& relative) {
    return QString::fromStdString(std::string(std::getenv("QUIVANEL_SOURCE_DIR")) + "/" + relative);
}
const QString kKnown = source("db/demo-nfe/35261166619345000136550010000452111123456782-nfe.xml");
const QString kUnknown = source("db/demo-nfe/35261247218396000101550010000018731876543219-nfe.xml");
QString fixture(const std::string& name) { return source("tests/window/nfe/" + name); }

// Expected texts here are written as Windows-1252 bytes, so widget text is converted before it is
// compared. Text that has no such form becomes a marker, which makes the comparison fail visibly
// instead of throwing.
std::string cp1252(const QString& text) { return text::toCp1252(text).value_or("<not Windows-1252>"); }

struct ImportNfe : fixtures::FormFixture {
    std::vector<std::string> dialogRows;  // "[x] Campo: cadastro -> nota" of the last dialog
    std::string dialogHeading, dialogNotices;
    // Stands in for the user's hand on the dialog. It runs after the rows have been copied into
    // dialogRows, so a tick it changes is not seen there; accept is then returned as the dialog's
    // result.
    std::function<void(window::NfeSupplierDialog&)> answer = [](window::NfeSupplierDialog&) {};
    bool accept = true;

    void SetUp() override {
        // The demo's 0008 with its CNPJ punctuated, recorded in the five tables in other letter
        // cases; 0003 with an alphanumeric CNPJ.
        seedSuppliers(
            "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA, ENDERECO, COMPLEMENTO, CEP, CIDADE, ESTADO, TEL, CNPJ) "
            "values ('0008', 'Aclimacao Produtos Quimicos Ltda', 'Aclimacao Quimica', 'Rua Tenente Azevedo, 310', "
            "'Aclima\xE7\xE3o', '01528-000', 'S\xE3o Paulo', 'SP', '(11) 2178-5098', '66.619.345/0001-36');\n"
            "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA, CNPJ) values ('0003', 'Essencias do Litoral Comercio "
            "Ltda', 'Essencias do Litoral', '12.ABC.345/01DE-35');\n"
            "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0001', 'Alfa Ltda', 'Alfa');\n"
            "insert into NFISCAL (NUMERO, FORNECEDOR) values (1, 'ACLIMACAO QUIMICA');\n"
            "insert into COMPRAS (CODIGO, FORNECEDOR) values (1, 'Aclimacao Quimica');\n"
            "insert into ESTLOTE (COMPONENTE, LOTE, FORNECEDOR, LOCAL_ESTOQUE) values ('C1', 'L1', 'aclimacao "
            "quimica', 'A');\n"
            "insert into MOVEST (CODIGO, FORNECEDOR) values (1, 'Aclimacao Quimica');\n"
            "insert into COMPEDID (PEDIDO, ITEM, FORNECEDOR) values (1, 1, 'Aclimacao Quimica');\n"
            "insert into NFISCAL (NUMERO, FORNECEDOR) values (2, 'Alfa');\n");
        startSignedIn();
        // Drops whatever was shown while the form started, so that a later take() holds just the
        // messages of the import under test.
        take();
        // Replaces the modal run of the dialog, which would wait for a user. The dialog arrives
        // already filled in, so its texts can be recorded before the answer is given.
        form->ImportacaoNFe->runDialog = [this](window::NfeSupplierDialog& dialog) {
            dialogHeading = cp1252(dialog.Cabecalho->text());
            // The dialog is never shown here, so isVisible() would be false for the label in any
            // case. isVisibleTo() tells whether it would appear if the dialog were opened.
            dialogNotices = dialog.Avisos->isVisibleTo(&dialog) ? cp1252(dialog.Avisos->text()) : "";
            dialogRows.clear();
            const QTableWidget& t = *dialog.Campos;
            for (int r = 0; r < t.rowCount(); ++r) {
                std::string row = std::string(t.item(r, 0)->checkState() == Qt::Checked ? "[x] " : "[ ] ") +
                                  cp1252(t.item(r, 0)->text()) + ": ";
                // A known supplier has two value columns, record and invoice, joined by the arrow;
                // a new one has the invoice's alone. An empty record value leaves nothing before
                // the arrow, as in "[x] Tel:  -> 1155051234".
                for (int c = 1; c < t.columnCount(); ++c) row += (c > 1 ? " -> " : "") + cp1252(t.item(r, c)->text());
                dialogRows.push_back(row);
            }
            answer(dialog);
            return accept;
        };
    }
    // Goes through the button as the user does, with the file dialog replaced by a fixed answer.
    // click() does nothing on a disabled button, so the form must be in a state that enables it.
    void import(QStringList files) {
        form->ImportacaoNFe->chooseFiles = [files] { return files; };
        form->BotImportarNFe->click();
    }
    // Looks the row up by its label because its index depends on which fields differ. A label that
    // is not found changes nothing.
    void tick(window::NfeSupplierDialog& dialog, const char* label) {
        for (int r = 0; r < dialog.Campos->rowCount(); ++r)
            if (cp1252(dialog.Campos->item(r, 0)->text()) == label) dialog.Campos->item(r, 0)->setCheckState(Qt::Checked);
    }
    std::string field(const char* column) { return dm->Fornecedor.fieldByName(column).asString(); }
    // Reads through a connection of its own, so the result is what the database holds and not what
    // the form's dataset has pending. Comparing two such snapshots shows whether anything was
    // written in between.
    std::map<std::string, std::vector<std::string>> tables() {
        fb::Connection reader(db.embeddedSettings());
        return fixtures::supplierTables(reader);
    }
};

}  // namespace

// Follows one invoice through its stages: the dialog offers the differences, accepting puts the
// ticked ones into the record in Edit, and the user's post writes them. The trade name is the one
// difference that starts unticked, because accepting it renames the supplier elsewhere too.
TEST_F(ImportNfe, KnownSupplierBecomesCurrentAndItsTickedDifferencesAreStoredThroughTheChecks) {
    dm->Fornecedor.first();
    const auto before = tables();
    accept = true;
    import({kKnown});
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(dialogHeading,
              "A NF-e do arquivo 35261166619345000136550010000452111123456782-nfe.xml \xE9 do fornecedor 0008 - "
              "Aclimacao Quimica (CNPJ 66.619.345/0001-36). Marque o que deve passar da nota para o cadastro; o "
              "fornecedor fica em edi\xE7\xE3o, para gravar ou cancelar como qualquer altera\xE7\xE3o.");
    // Only what differs: the corporate name, city, state, telephone and CNPJ are the same written otherwise.
    EXPECT_EQ(dialogRows, (std::vector<std::string>{
                              "[ ] Nome Fantasia: Aclimacao Quimica -> ACLIMA\xC7\xC3O QU\xCDMICA FINA",
                              "[x] Endere\xE7o: Rua Tenente Azevedo, 310 -> RUA VERGUEIRO, 2016 - CONJ 42",
                              "[x] Bairro: Aclima\xE7\xE3o -> VILA MARIANA",
                              "[x] CEP: 01528-000 -> 04102-000",
                              "[x] I.E:  -> 148223065113"}));
    EXPECT_EQ(dialogNotices, "Nome Fantasia, se marcado: o novo nome passa tamb\xE9m para NFISCAL, COMPRAS, ESTLOTE, "
                             "MOVEST e COMPEDID quando o fornecedor for gravado.");

    // In editing with the ticked values, as if typed; nothing written yet.
    ASSERT_EQ(dm->Fornecedor.state(), ds::DataSetState::Edit);
    // The edits already show the invoice's address while the snapshot of the tables still equals
    // the earlier one: the import changes the dataset's buffer and leaves the writing to post().
    EXPECT_EQ(field("CODIGO"), "0008");
    EXPECT_EQ(cp1252(form->DBEdit3->text()), "RUA VERGUEIRO, 2016 - CONJ 42");
    EXPECT_EQ(cp1252(form->DBEdit1->text()), "Aclimacao Quimica");
    EXPECT_EQ(tables(), before);

    dm->Fornecedor.post();
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(stored("0008", "ENDERECO"), "RUA VERGUEIRO, 2016 - CONJ 42");
    EXPECT_EQ(stored("0008", "COMPLEMENTO"), "VILA MARIANA");
    EXPECT_EQ(stored("0008", "CEP"), "04102-000");
    EXPECT_EQ(stored("0008", "IE"), "148223065113");
    EXPECT_EQ(stored("0008", "NOMEFANTASIA"), "Aclimacao Quimica");
    // The trade name stayed unticked, so this post is no rename. The five tables must read exactly
    // as before, including the letter cases in which SetUp recorded the name.
    const auto after = tables();
    for (const char* table : kFiveTables) EXPECT_EQ(after.at(table), before.at(table)) << table;
}

// The edit first holds the name as the invoice has it, in accented capitals; post() turns it into
// "Aclimacao Quimica Fina" and rewrites the references. Those were seeded as "ACLIMACAO QUIMICA",
// "aclimacao quimica" and the like, so they are matched without regard to letter case.
TEST_F(ImportNfe, TradeNameAcceptedFromTheInvoiceIsARenameCarriedIntoTheFiveTables) {
    answer = [this](window::NfeSupplierDialog& dialog) { tick(dialog, "Nome Fantasia"); };
    import({kKnown});
    ASSERT_EQ(dm->Fornecedor.state(), ds::DataSetState::Edit);
    EXPECT_EQ(cp1252(form->DBEdit1->text()), "ACLIMA\xC7\xC3O QU\xCDMICA FINA");
    dm->Fornecedor.post();
    EXPECT_TRUE(take().empty());
    // The validation cleaned and normalised it, then carried it over.
    EXPECT_EQ(stored("0008", "NOMEFANTASIA"), "Aclimacao Quimica Fina");
    fb::Connection reader(db.embeddedSettings());
    // Row 2 of NFISCAL belongs to Alfa and is skipped here; the check after the loop makes sure
    // that the rename did not touch it.
    for (const char* table : kFiveTables)
        for (const std::string& row : fixtures::tableRows(reader, table))
            if (row.find("NUMERO=2;") == std::string::npos)
                EXPECT_NE(row.find("FORNECEDOR=Aclimacao Quimica Fina"), std::string::npos) << table << ": " << row;
    EXPECT_NE(fixtures::tableRows(reader, "NFISCAL")[1].find("FORNECEDOR=Alfa"), std::string::npos);
}

// Imports the same invoice three times: cancelled, accepted as a new supplier, and again once that
// supplier is stored and has become a known one.
TEST_F(ImportNfe, UnknownSupplierStartsAnInsertWithTheInvoicesValuesStoredAsANewSupplier) {
    accept = false;  // cancelled: nothing starts
    import({kUnknown});
    EXPECT_EQ(dm->Fornecedor.state(), ds::DataSetState::Browse);
    EXPECT_EQ(dm->Fornecedor.recordCount(), 3u);

    accept = true;
    // Rows count from 0 and a new supplier gets one for each field of the invoice, so Tel, the
    // eighth, is row 7.
    answer = [](window::NfeSupplierDialog& dialog) { dialog.Campos->item(7, 0)->setCheckState(Qt::Unchecked); };  // Tel
    import({kUnknown});
    EXPECT_TRUE(take().empty());
    // Everything starts ticked, since there is no record to protect. Long values are already cut
    // to their fields: the corporate name ends after 40 characters, at FILHOS, and the address
    // after 40, with its comma and space. The literal with MON is split before ES because E is a
    // hexadecimal digit and would be read as part of the escape.
    EXPECT_EQ(dialogRows, (std::vector<std::string>{
                              "[x] Raz\xE3o Social: LABORAT\xD3RIO FARMAC\xCAUTICO OTSUKA & FILHOS",
                              "[x] Nome Fantasia: LABORAT\xD3RIO FARMAC\xCAUTICO OTSUKA & F",
                              "[x] Endere\xE7o: AVENIDA ENGENHEIRO LU\xCDS CARLOS BERRINI, ",
                              "[x] Bairro: CIDADE MON\xC7\xD5" "ES",
                              "[x] CEP: 04571-000",
                              "[x] Cidade: S\xC3o Paulo",
                              "[x] Estado: SP",
                              "[x] Tel: 1155051234",  // unticked by the test: stays empty
                              "[x] CNPJ: 47218396000101",
                              "[x] I.E: ISENTO",
                              "[x] I.M: 40518273"}));
    // A cut must not pass unnoticed, so the notice quotes both the shortened value and the whole
    // one from the invoice.
    EXPECT_NE(dialogNotices.find("Raz\xE3o Social n\xE3o coube inteiro no campo e ficou \"LABORAT\xD3RIO FARMAC\xCAUTICO "
                                 "OTSUKA & FILHOS\"; na nota est\xE1 \"LABORAT\xD3RIO FARMAC\xCAUTICO OTSUKA & FILHOS "
                                 "IND\xDASTRIA E COM\xC9RCIO LTDA\"."),
              std::string::npos);
    EXPECT_NE(dialogNotices.find("Raz\xE3o Social: letras que o cadastro n\xE3o guarda foram trocadas"), std::string::npos);

    ASSERT_EQ(dm->Fornecedor.state(), ds::DataSetState::Insert);
    // The new code follows the highest in use: with 0001, 0003 and 0008 seeded it is 0009, and the
    // gap at 0002 is not filled.
    EXPECT_EQ(field("CODIGO"), "0009");
    // The edit shows the CNPJ punctuated while the stored value keeps the 14 bare characters, as
    // checked after the post.
    EXPECT_EQ(cp1252(form->DBEdit12->text()), "47.218.396/0001-01");
    EXPECT_EQ(field("TEL"), "");
    dm->Fornecedor.post();
    EXPECT_TRUE(take().empty());
    // Post cleans the trade name as it does a typed one: the capitals are lowered and the
    // ampersand is dropped.
    EXPECT_EQ(stored("0009", "NOMEFANTASIA"), "Laboratorio Farmac\xCAutico Otsuka F");
    EXPECT_EQ(stored("0009", "CNPJ"), "47218396000101");
    EXPECT_EQ(stored("0009", "CIDADE"), "S\xC3o Paulo");
    EXPECT_EQ(stored("0009", "IE"), "ISENTO");
    EXPECT_EQ(stored("0009", "TEL"), "<null>");

    // Now known: the same invoice finds it, with only the telephone left out to offer.
    answer = [](window::NfeSupplierDialog&) {};
    import({kUnknown});
    EXPECT_TRUE(take().empty());
    EXPECT_NE(dialogHeading.find("do fornecedor 0009 - "), std::string::npos);
    // The stored names differ from the invoice by shortening and normalising alone, so they are
    // not offered as differences. Tel was stored as NULL and is the single row left.
    EXPECT_EQ(dialogRows, std::vector<std::string>{"[x] Tel:  -> 1155051234"});
}

TEST_F(ImportNfe, ACnpjSharedBySeveralSuppliersTakesTheFirstAndNamesTheOthers) {
    // The CNPJ is bare here and punctuated in 0008, so the two match only if punctuation is
    // ignored. The row is written behind the form's back, and the dataset does not know it until
    // refresh().
    db.runSql("insert into FORNECED (CODIGO, NOME, NOMEFANTASIA, CNPJ) values ('0009', 'Aclimacao Filial', "
              "'Aclimacao Filial', '66619345000136');\n");
    dm->Fornecedor.refresh();
    accept = false;
    import({kKnown});
    EXPECT_EQ(field("CODIGO"), "0009");  // first in trade-name order; current, though the dialog was cancelled
    EXPECT_EQ(dm->Fornecedor.state(), ds::DataSetState::Browse);
    EXPECT_NE(dialogNotices.find("Outros fornecedores t\xEAm este CNPJ: 0008. Veja \"Duplicados\"."), std::string::npos)
        << dialogNotices;
}

TEST_F(ImportNfe, EachBadFileGetsOneMessageNamingItAndNothingChanges) {
    const std::filesystem::path scratch = fixtures::makeScratchFolder("nfe-import");
    const std::string big = (scratch / "grande.xml").string();
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is resized. Growing it to one byte past the limit gives the smallest file that is too large,
    // without writing its content.
    std::ofstream(big) << "<?xml version=\"1.0\"?>";
    std::filesystem::resize_file(big, window::kNfeMaxFileBytes + 1);
    const auto before = tables();
    const std::string files[] = {"nao-nfe.xml", "quebrado.xml", "sem-cnpj.xml", "entidades.xml", "grande.xml"};
    for (const std::string& name : files) {
        import({name == "grande.xml" ? QString::fromStdString(big) : fixture(name)});
        const auto shown = take();
        // Exactly one message for each file, and it must contain the file's name so that the user
        // can tell which one failed. The ASSERT also protects the reads of shown[0] below.
        ASSERT_EQ(shown.size(), 1u) << name;
        EXPECT_EQ(shown[0].kind, MessageKind::Warning);
        EXPECT_EQ(shown[0].caption, "IMPORTAR NF-E");
        EXPECT_NE(shown[0].text.find(name), std::string::npos) << shown[0].text;
        EXPECT_EQ(dm->Fornecedor.state(), ds::DataSetState::Browse) << name;
    }
    EXPECT_TRUE(dialogRows.empty());  // no dialog was shown
    EXPECT_EQ(tables(), before);
    std::filesystem::remove_all(scratch);
}

// Four files with one broken give a list of three rows. The list stays open between imports, so it
// must keep up with suppliers being stored and with the form's buttons being disabled.
TEST_F(ImportNfe, SeveralInvoicesAreListedAndTakenOneByOne) {
    form->BotPesquisaClick();  // enabled as "Formatar Nomes" is
    EXPECT_FALSE(form->BotImportarNFe->isEnabled());
    form->HabilitaBotoes();
    ASSERT_TRUE(form->BotImportarNFe->isEnabled());

    import({kKnown, fixture("quebrado.xml"), kUnknown, fixture("alfanumerico.xml")});
    auto shown = take();
    ASSERT_EQ(shown.size(), 1u);  // the broken one, before the list
    EXPECT_NE(shown[0].text.find("quebrado.xml"), std::string::npos);
    window::NfeFileList* list = form->ImportacaoNFe->list();
    ASSERT_NE(list, nullptr);
    // Reads the cell anew at each call, because the status text changes as rows are imported and
    // suppliers are stored.
    auto statusOf = [list](int row) { return cp1252(list->Notas->item(row, 0)->text()); };
    ASSERT_EQ(list->Notas->rowCount(), 3);
    EXPECT_EQ(statusOf(0), "0008 - Aclimacao Quimica");
    EXPECT_EQ(statusOf(1), "novo");
    EXPECT_EQ(statusOf(2), "0003 - Essencias do Litoral");  // stored punctuated, in the invoice bare
    EXPECT_EQ(cp1252(list->Notas->item(2, 1)->text()), "12.ABC.345/01DE-35");

    list->Notas->setCurrentCell(1, 0);
    list->BotImportar->click();
    ASSERT_EQ(dm->Fornecedor.state(), ds::DataSetState::Insert);
    EXPECT_EQ(statusOf(1), "novo (importada)");
    // Row 0 is a known supplier, but moving to it would leave the pending insert. The import is
    // refused with one message and the dataset stays in Insert.
    list->Notas->setCurrentCell(0, 0);
    list->BotImportar->click();  // the new supplier is not stored yet
    shown = take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "O fornecedor em edi\xE7\xE3o ainda n\xE3o foi gravado. Grave-o ou cancele-o antes de "
                             "importar uma NF-e.");
    EXPECT_EQ(dm->Fornecedor.state(), ds::DataSetState::Insert);
    dm->Fornecedor.post();
    // Once stored, the supplier of row 1 is found by its CNPJ, so "novo" gives way to its code and
    // name while the "(importada)" mark is kept.
    list->showStatus();
    EXPECT_EQ(statusOf(1), "0009 - Laboratorio Farmac\xCAutico Otsuka F (importada)");

    // Row 0 is still the current one. The click refused before now goes through, because the post
    // ended the insert.
    list->BotImportar->click();
    EXPECT_EQ(dm->Fornecedor.state(), ds::DataSetState::Edit);
    EXPECT_EQ(field("CODIGO"), "0008");

    form->BotPesquisaClick();  // the list takes nothing while the button could not be pressed
    EXPECT_FALSE(list->BotImportar->isEnabled());
}

TEST_F(ImportNfe, TheFileDialogIsPortugueseAndOpensInTheFolderChosenLast) {
    const std::filesystem::path scratch = fixtures::makeScratchFolder("nfe-folder");
    std::filesystem::create_directories(scratch / "notas");
    // Set before the first folder is remembered, so that the test keeps its data under the scratch
    // folder and not in the user's own data folder.
    qputenv("XDG_DATA_HOME", QString::fromStdString((scratch / "dados").string()).toLocal8Bit());
    const QString first = QString::fromStdString(scratch.string()), notas = QString::fromStdString((scratch / "notas").string());
    window::rememberNfeFolder(first);
    ASSERT_TRUE(widgets::installQtTranslations(app));  // as the program does
    // A separate object with its real chooseFiles, since the fixture's import() replaces that
    // callback on the form's one. The local name hides that method within this test.
    window::NfeImport import(form.get(), dm->Fornecedor);
    QString openedIn, caption;
    // chooseFiles() blocks in the dialog's own event loop, so the steps are queued beforehand and
    // run once that loop is turning. The captured locals are still alive then, because the call
    // has not returned.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        openedIn = dialog->directory().absolutePath();
        caption = dialog->windowTitle() + " | " + dialog->labelText(QFileDialog::Accept) + " | " +
                  dialog->nameFilters().join(";");
        // Moves to another folder and then gives up, to show that browsing alone does not change
        // the remembered folder.
        dialog->setDirectory(notas);
        dialog->reject();
    });
    EXPECT_TRUE(import.chooseFiles().isEmpty());
    EXPECT_EQ(openedIn, first);
    EXPECT_EQ(caption, QString::fromUtf8("Importar NF-e | Abrir | Notas fiscais eletrônicas (*.xml *.XML)"));
    EXPECT_EQ(window::lastNfeFolder(), first);  // given up: nothing remembered
    std::filesystem::copy_file(std::getenv("QUIVANEL_SOURCE_DIR") + std::string("/tests/window/nfe/alfanumerico.xml"),
                               scratch / "notas" / "alfanumerico.xml");
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->setDirectory(notas);
        dialog->selectFile(notas + "/alfanumerico.xml");
        // accept() is protected in QFileDialog, so it is invoked by name through the meta-object,
        // which works because it is a slot.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    EXPECT_EQ(import.chooseFiles(), QStringList{notas + "/alfanumerico.xml"});
    // What is remembered is the folder of the chosen file, not the one the dialog opened in.
    EXPECT_EQ(window::lastNfeFolder(), notas);
    qunsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(scratch);
}
