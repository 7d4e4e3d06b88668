// "Documentos" in the window: disabled without version 2 of the register's tables, the notice
// under the navigator as the current supplier's documents stand, the panel's writes each after a
// question, an impossible date refused, a scanned file attached and opened from a private copy,
// and deleting a supplier with documents asked first; "Qualificação": its order, filter, export and
// the report's PDF, looked at as a picture and read as text.
#include "app/form_documents.h"
#include "data/qualification_documents.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "platform/text/cp1252.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_navigator.h"
#include "tests/app/form_fixture.h"
#include "tests/support/history_tables.h"
#include "window/document_form.h"
#include "window/documents_panel.h"
#include "window/qualification_panel.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QImage>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace quivanel;

namespace {

// Split because the "a" after \xE7 would be taken as a hex digit of the escape. The bytes are
// Windows-1252, as in the texts compared below.
const std::string kSanitaria = "Licen\xE7" "a Sanit\xE1ria";
// A fixed day keeps the expected states from changing with the calendar: the AFE of 0003, good
// until 31/12/2026, is 12 days away.
const data::Date kToday{2026, 12, 19};

// Three suppliers, one for each state the notice can have: nothing to say, documents missing or
// expired, and a document about to expire.
constexpr const char* kSuppliers =
    "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0001', 'Alfa Ltda', 'Alfa');\n"
    "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0002', 'Beta Ltda', 'Beta');\n"
    "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0003', 'Gama Ltda', 'Gama');\n";
// 0001 in force; 0002 its licence expired, its AFE missing; 0003 its AFE expiring in 12 days.
const std::string kDocuments =
    "insert into QUIVANEL_DOC_FORNECEDOR (CODIGO, TIPO, VALIDADE) values ('0001', 'AFE', '2028-01-01');\n"
    "insert into QUIVANEL_DOC_FORNECEDOR (CODIGO, TIPO, VALIDADE) values ('0001', '" + kSanitaria + "', NULL);\n"
    "insert into QUIVANEL_DOC_FORNECEDOR (CODIGO, TIPO, VALIDADE) values ('0002', '" + kSanitaria + "', '2026-11-03');\n"
    "insert into QUIVANEL_DOC_FORNECEDOR (CODIGO, TIPO, VALIDADE) values ('0003', 'AFE', '2026-12-31');\n"
    "insert into QUIVANEL_DOC_FORNECEDOR (CODIGO, TIPO, VALIDADE) values ('0003', '" + kSanitaria + "', '2027-12-31');\n";

// The window on a database with the documents tables, three suppliers and a fixed day. Texts are
// turned back into Windows-1252 before comparison, so the expected literals are written in \x
// escapes.
struct DocumentsWindow : fixtures::FormFixture {
    void startWithTables() {
        // The tables come first, since kDocuments inserts into them, and all rows are in place
        // before the window starts.
        fixtures::installHistoryTables(db.file());
        seedSuppliers(kSuppliers);
        db.runSql(kDocuments);
        startSignedIn();
        // The window is already running by now, so the day is replaced first and the notice then
        // worked out again with it.
        form->Documentos->today = [] { return kToday; };
        form->Documentos->update(true);
    }
    // Moves to the supplier and updates the notice at once, so the caller can read it on the next
    // line. A failed ASSERT leaves only this helper, not the calling test.
    void go(const std::string& code) {
        ASSERT_TRUE(dm->Fornecedor.locateKey(code));
        form->Documentos->update(false);
    }
    std::string notice() const {
        return form->Documentos->AvisoDocumentos->isHidden() ? "<none>"
                                                              : *text::toCp1252(form->Documentos->AvisoDocumentos->text());
    }
    // The name passed is "Beta" whatever the code, which fits supplier 0002.
    std::unique_ptr<window::DocumentsPanel> panel(const std::string& code) {
        return std::make_unique<window::DocumentsPanel>(form.get(), dm->SQLConnection1, messages, code, "Beta", kToday);
    }
    // Joins a row's cells with "|", so empty cells appear as bars in a row: "AFE||||Falta|" is a
    // type, three empty cells, the state and an empty last cell. A cell without an item cannot be
    // read here.
    std::string cells(const window::DocumentsPanel& p, int row) {
        std::string line;
        for (int c = 0; c < p.GradeDocumentos->columnCount(); ++c)
            line += (c ? "|" : "") + *text::toCp1252(p.GradeDocumentos->item(row, c)->text());
        return line;
    }
};

}  // namespace

TEST_F(DocumentsWindow, WithoutTheTablesTheButtonIsDisabledAndSaysWhatSupportInstalls) {
    // No history tables are installed in this test; that is the condition under test.
    seedSuppliers(kSuppliers);
    startSignedIn();
    EXPECT_FALSE(form->Documentos->BotDocumentos->isEnabled());
    EXPECT_NE(text::toCp1252(form->Documentos->BotDocumentos->toolTip())->find("n\xE3o est\xE3o instalados"),
              std::string::npos);
    EXPECT_NE(form->Documentos->BotDocumentos->toolTip().indexOf("historico.sql"), -1);
    EXPECT_TRUE(form->Documentos->AvisoDocumentos->isHidden());
    // The state is told by the button and its tip alone, without any message box.
    EXPECT_TRUE(take().empty());
}

TEST_F(DocumentsWindow, TheNoticeFollowsTheCurrentSuppliersDocuments) {
    startWithTables();
    go("0002");
    // 0002 has no AFE row at all and a licence that ran out on 3 November; both are named in one
    // notice, the missing one first.
    EXPECT_EQ(notice(), "Documenta\xE7\xE3o vencida: AFE (falta); " + kSanitaria + " (venceu em 03/11/2026)");
    EXPECT_EQ(form->Documentos->AvisoDocumentos->palette().color(QPalette::Window), QColor(192, 0, 0));
    EXPECT_TRUE(form->Documentos->BotDocumentos->isEnabled());
    go("0003");
    // Only the AFE is named: the licence of 0003 runs until the end of 2027 and is not near its
    // end.
    EXPECT_EQ(notice(), "Documenta\xE7\xE3o a vencer: AFE (vence em 31/12/2026)");
    EXPECT_EQ(form->Documentos->AvisoDocumentos->palette().color(QPalette::Window), QColor(255, 191, 0));
    go("0001");
    // The licence of 0001 has a NULL expiry, which counts as in force without end.
    EXPECT_EQ(notice(), "<none>");
    // A new supplier has no documents to show yet; nothing blocks its store.
    form->DBNavigator4->button(widgets::NavigatorButton::Insert)->click();
    EXPECT_FALSE(form->Documentos->BotDocumentos->isEnabled());
    form->DBNavigator4->button(widgets::NavigatorButton::Cancel)->click();
    // Back to the supplier whose notice is red: its record must still be stored, without a
    // question.
    go("0002");
    form->DBNavigator4->button(widgets::NavigatorButton::Edit)->click();
    fixtures::typeText(form->DBEdit15, "30");
    form->DBNavigator4->button(widgets::NavigatorButton::Post)->click();
    EXPECT_EQ(stored("0002", "PRAZO_PAGAMENTO"), "30");
    EXPECT_TRUE(take().empty());
}

TEST_F(DocumentsWindow, ThePanelWritesOnlyWhatTheUserConfirmsAndRefusesAnImpossibleDate) {
    startWithTables();
    auto p = panel("0002");
    // Two rows for one stored document: the required AFE that is missing gets a row of its own.
    ASSERT_EQ(p->GradeDocumentos->rowCount(), 2);
    EXPECT_EQ(cells(*p, 0), kSanitaria + "|||03/11/2026|Vencido|");
    EXPECT_EQ(cells(*p, 1), "AFE||||Falta|");

    // Stands in for the form: fills in the document and returns true, as a user who accepts it
    // would.
    p->editDocument = [](data::SupplierDocument& d) {
        d.type = "AFE";
        d.number = "7.0002.318-4";
        d.expiry = data::Date{2027, 6, 30};
        return true;
    };
    // The form is accepted but the question is answered No, so the count stays at 1.
    messages.questionAnswer = false;
    p->incluir();
    EXPECT_EQ(data::documentCount(dm->SQLConnection1, "0002"), 1);
    messages.questionAnswer = true;
    p->incluir();
    EXPECT_EQ(data::documentCount(dm->SQLConnection1, "0002"), 2);
    // Two documents are stored now, yet there are still two rows: the AFE entered takes the place
    // of the "Falta" row, and moves to the top.
    ASSERT_EQ(p->GradeDocumentos->rowCount(), 2);
    EXPECT_EQ(cells(*p, 0), "AFE|7.0002.318-4||30/06/2027|V\xE1lido|");
    const auto asked = take();
    // One question for each incluir(), the refused one included.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].text, "Gravar o documento AFE n\xBA 7.0002.318-4 do fornecedor 0002?");

    // An impossible date: one message, the form stays open, the document as it was.
    data::SupplierDocument before = p->documents()[0];
    window::DocumentForm typed(nullptr, messages, before);
    // April has 30 days, so the text has the right form but names no day.
    typed.Validade->setText("31/04/2027");
    typed.accept();
    // accept() ran, yet the result is not Accepted: the form holds on to the input instead of
    // closing.
    EXPECT_NE(typed.result(), QDialog::Accepted);
    EXPECT_EQ(typed.document().expiry, before.expiry);
    const auto told = take();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].text, "A data de validade \"31/04/2027\" n\xE3o existe. Digite-a como dd/mm/aaaa (por "
                            "exemplo 03/11/2026); nada foi gravado.");
    // An empty date is a valid answer and means that the document has no expiry.
    typed.Validade->setText("");
    typed.accept();
    EXPECT_EQ(typed.result(), QDialog::Accepted);
    EXPECT_EQ(typed.document().expiry, std::nullopt);

    // A scanned file attached, then opened from a copy only this account may read.
    QTemporaryDir folder;
    const QString scanPath = folder.path() + "/licen\u00E7a.pdf";
    std::string scan;
    // 70,000 bytes is more than a 16-bit length can hold. The pattern runs through the values 0 to
    // 250, zero bytes among them, and its period of 251 does not divide a power of two, so blocks
    // lost or swapped on the way would show.
    for (int i = 0; i < 70000; ++i) scan += static_cast<char>(i % 251);
    {
        QFile f(scanPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(scan.data(), static_cast<qint64>(scan.size()));
    }
    // Row 1 is the licence since the AFE was added; anexar() works on the selected row.
    p->GradeDocumentos->selectRow(1);
    p->chooseFile = [&] { return scanPath; };
    p->anexar();
    // EXPECT_TRUE on the comparison, so that a failure does not print the whole content.
    EXPECT_TRUE(data::documentFile(dm->SQLConnection1, p->documents()[1].id) == scan);
    EXPECT_EQ(cells(*p, 1), kSanitaria + "|||03/11/2026|Vencido|licen\xE7" "a.pdf");
    QString opened;
    // Notes the path in place of starting a viewer, and reports success.
    p->openFile = [&](const QString& path) {
        opened = path;
        return true;
    };
    p->GradeDocumentos->selectRow(1);
    p->abrir();
    ASSERT_FALSE(opened.isEmpty());
    QFile copy(opened);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_TRUE(copy.readAll().toStdString() == scan);
    namespace fs = std::filesystem;
    // The mask leaves the nine permission bits, which must be exactly read and write for the owner
    // (0600): nothing for group or others, and no execute bit.
    EXPECT_EQ(fs::status(opened.toStdString()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    // Neither attaching nor opening brings up a message when it succeeds.
    EXPECT_TRUE(take().empty());

    // Removing: asked, and No keeps it.
    p->GradeDocumentos->selectRow(0);
    messages.questionAnswer = false;
    p->excluir();
    EXPECT_EQ(data::documentCount(dm->SQLConnection1, "0002"), 2);
    messages.questionAnswer = true;
    p->excluir();
    EXPECT_EQ(data::documentCount(dm->SQLConnection1, "0002"), 1);
}

TEST_F(DocumentsWindow, DeletingASupplierWithDocumentsAsksFirstAndKeepsThem) {
    startWithTables();
    go("0002");
    // With the question answered No, the supplier stays.
    messages.questionAnswer = false;
    form->DBNavigator4->button(widgets::NavigatorButton::Delete)->click();
    EXPECT_EQ(stored("0002", "NOME"), "Beta Ltda");
    auto asked = take();
    // Two messages come up; the one about the documents is the second and gives their number.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].text, "O fornecedor 0002 tem 1 documento cadastrado. Exclu\xED-lo assim mesmo? Os documentos "
                             "ficam guardados no hist\xF3rico, mas deixam de aparecer na qualifica\xE7\xE3o.");
    messages.questionAnswer = true;
    form->DBNavigator4->button(widgets::NavigatorButton::Delete)->click();
    EXPECT_FALSE(dm->Fornecedor.locateKey(std::string("0002")));
    // Read through a connection of its own, which sees only what the window has committed.
    fb::Connection reader(db.embeddedSettings());
    fb::Transaction t = reader.startTransaction(fb::TransactionKind::ReadOnly);
    // The document's row remains, marked by a value in EXCLUIDO, while the supplier's own row is
    // gone.
    fb::Statement kept(t, "select count(*) from QUIVANEL_DOC_FORNECEDOR where CODIGO = '0002' and EXCLUIDO is not null");
    kept.execute();
    ASSERT_TRUE(kept.fetch());
    EXPECT_EQ(std::get<std::int64_t>(kept.value(0)), 1);
    // A supplier without documents is asked nothing more.
    take();
    go("0003");
    // Removed directly in the database after 0003 became the current supplier, so the deletion has
    // to look at the documents as they are at that moment. One message is left instead of two.
    db.runSql("delete from QUIVANEL_DOC_FORNECEDOR where CODIGO = '0003';\n");
    form->DBNavigator4->button(widgets::NavigatorButton::Delete)->click();
    EXPECT_EQ(take().size(), 1u);
}

namespace {

// Binary, so line ends are compared as written. A file that cannot be opened gives an empty
// string, on which the comparisons fail.
std::string wholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

}  // namespace

TEST_F(DocumentsWindow, TheQualificationListsWorstFirstFiltersAndExports) {
    startWithTables();
    EXPECT_TRUE(form->Documentos->BotQualificacao->isEnabled());
    window::QualificationPanel p(form.get(), dm->SQLConnection1, messages, kToday);
    // Without a filter all three suppliers are listed, 0001 with nothing wrong among them.
    ASSERT_EQ(p.shown().size(), 3u);
    auto row = [&](int r) {
        std::string line;
        for (int c = 0; c < p.GradeQualificacao->columnCount(); ++c)
            line += (c ? "|" : "") + *text::toCp1252(p.GradeQualificacao->item(r, c)->text());
        return line;
    };
    // The supplier takes its worst state: 0002 has both a missing and an expired document and is
    // listed as "Falta".
    EXPECT_EQ(row(0), "0002|Beta|Beta Ltda|Falta|AFE: Falta; " + kSanitaria + ": Vencido em 03/11/2026");
    EXPECT_EQ(row(1), "0003|Gama|Gama Ltda|Vence em 12 dias|AFE: Vence em 12 dias (at\xE9 31/12/2026); " + kSanitaria +
                          ": V\xE1lido (at\xE9 31/12/2027)");
    // The licence without expiry reads just "V\xE1lido", with no "until" date after it.
    EXPECT_EQ(row(2), "0001|Alfa|Alfa Ltda|V\xE1lido|AFE: V\xE1lido (at\xE9 01/01/2028); " + kSanitaria + ": V\xE1lido");
    // Leaves 0003 alone; the export below must follow this filter.
    p.FiltroSituacao->setCurrentText(text::fromCp1252("A vencer"));
    ASSERT_EQ(p.shown().size(), 1u);
    EXPECT_EQ(p.shown()[0]->code, "0003");

    QTemporaryDir folder;
    const QString csv = folder.path() + "/qualificacao.csv";
    p.chooseExportFile = [&] { return csv; };
    p.exportList();
    // Only the filtered row is exported. The file is in Windows-1252 with ";" between fields and
    // CR LF line ends; the code stands without quotes and the other fields within them.
    EXPECT_EQ(wholeFile(csv.toStdString()),
              "\"C\xF3" "digo\";\"Nome Fantasia\";\"Raz\xE3o Social\";\"Situa\xE7\xE3o\";\"Documentos\"\r\n"
              "0003;\"Gama\";\"Gama Ltda\";\"Vence em 12 dias\";\"AFE: Vence em 12 dias (at\xE9 31/12/2026); " + kSanitaria +
                  ": V\xE1lido (at\xE9 31/12/2027)\"\r\n");
    EXPECT_EQ(take().size(), 1u);
}

TEST_F(DocumentsWindow, TheReportAsksThePharmacyOnceAndItsFirstPageReads) {
    // The shell gives 0 only if both tools are found; otherwise the test is skipped, not failed.
    if (std::system("command -v pdftoppm >/dev/null && command -v pdftotext >/dev/null") != 0)
        GTEST_SKIP() << "poppler-utils (pdftoppm, pdftotext) is not installed";
    startWithTables();
    window::QualificationPanel p(form.get(), dm->SQLConnection1, messages, kToday);
    QTemporaryDir folder;
    const std::string pdf = folder.path().toStdString() + "/qualificacao.pdf";
    int asked = 0;
    // Takes the place of the form asking for the pharmacy and counts how often it is called.
    p.askPharmacy = [&] {
        ++asked;
        return data::Pharmacy{"Farm\xE1" "cia Modelo de Manipula\xE7\xE3o", "11.222.333/0001-81"};
    };
    p.chooseReportFile = [&] { return QString::fromStdString(pdf); };
    // Run twice on purpose: the first report asks for the pharmacy and stores it, the second must
    // find it stored.
    p.report();
    p.report();
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(data::pharmacy(dm->SQLConnection1));
    EXPECT_EQ(take().size(), 2u);

    // The first page as a picture, and its text.
    const std::string png = folder.path().toStdString() + "/pagina";
    // -singlefile leaves the page number out of the name, so the picture is known to be `png` plus
    // ".png". At 50 dots per inch an A4 page comes to about 413 by 585 pixels.
    ASSERT_EQ(std::system(("pdftoppm -png -r 50 -f 1 -l 1 -singlefile '" + pdf + "' '" + png + "'").c_str()), 0);
    const QImage page(QString::fromStdString(png + ".png"));
    ASSERT_FALSE(page.isNull());
    EXPECT_LT(page.width(), page.height()) << "an A4 page upright";
    int dark = 0;
    // Adds 1 for each pixel darker than mid-grey; a blank page would give 0.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) dark += qGray(page.pixel(x, y)) < 128;
    EXPECT_GT(dark, 500) << "the page has text on it";
    ASSERT_EQ(std::system(("pdftotext -layout -f 1 -l 1 '" + pdf + "' '" + pdf + ".txt'").c_str()), 0);
    const std::string text = wholeFile(pdf + ".txt");  // UTF-8
    for (const char* expected :
         {"Farm\u00e1cia Modelo de Manipula\u00e7\u00e3o", "CNPJ 11.222.333/0001-81", "Emitido em 19/12/2026",
          "Resumo: 3 fornecedores", "Falta: 1", "Vencido: 0", "A vencer: 1", "V\u00e1lido: 1", "0002 Beta - Beta Ltda",
          "Licen\u00e7a Sanit\u00e1ria", "03/11/2026", "Vencido", "Vence em 12 dias", "P\u00e1gina 1 de 1"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}
