/*
 * Lists one supplier's documents and carries out the actions on them. The table shows documents_
 * in order and, below, a row for each required type that is lacking, so a row number below
 * documents_.size() is also an index into documents_. An action that changes data takes the
 * selected row, asks the user through the replaceable functions and the message service, then
 * hands its store to write, which reads everything again through reload. Strings stay in
 * Windows-1252 and are converted only at the widgets.
 */
#include "window/documents_panel.h"

#include "platform/text/cp1252.h"
#include "platform/text/cp1252_nearest.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/message_service.h"
#include "window/document_copy.h"
#include "window/document_form.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <map>

namespace quivanel::window {
namespace {

QString qs(const std::string& cp1252) { return text::fromCp1252(cp1252); }

// In the order of the cells that reload builds. The table takes its column count from here, but
// reload has six cells written out, so a new title needs a new cell there too.
constexpr const char* kTitles[] = {"Tipo", "N\xFAmero", "Emiss\xE3o", "Validade", "Situa\xE7\xE3o", "Arquivo"};

std::string shown(const std::optional<data::Date>& date) { return date ? data::brazilianDate(*date) : std::string(); }

// Names a document in the questions: type T with number 12 gives "T nº 12", and without a number
// just "T".
std::string describe(const data::SupplierDocument& d) {
    return d.type + (d.number.empty() ? std::string() : " n\xBA " + d.number);
}

// `types` comes in as the present list and is replaced only on OK; after a cancel it is untouched
// and the result is false. Ticking nothing is accepted and gives an empty list.
bool requiredTypesDialog(QWidget* parent, std::vector<std::string>& types) {
    QDialog dialog(parent);
    dialog.setWindowTitle(qs("Documentos exigidos de todo fornecedor"));
    auto* list = new QListWidget(&dialog);
    list->setObjectName("ListaExigidos");
    // Types already required but not among the built-in ones are added at the end; otherwise
    // pressing OK would drop them without a word.
    std::vector<std::string> offered(std::begin(data::kDocumentTypes), std::end(data::kDocumentTypes));
    for (const std::string& t : types)
        if (std::find(offered.begin(), offered.end(), t) == offered.end()) offered.push_back(t);
    for (const std::string& t : offered) {
        auto* item = new QListWidgetItem(qs(t), list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(std::find(types.begin(), types.end(), t) != types.end() ? Qt::Checked : Qt::Unchecked);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(qs("Marque os documentos que todo fornecedor deve ter:"), &dialog));
    layout->addWidget(list);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) return false;
    types.clear();
    // Items were added in the order of `offered`, so item i is offered[i] and its text needs no
    // conversion back. The result follows that order, not the order `types` came in.
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked) types.push_back(offered[static_cast<std::size_t>(i)]);
    return true;
}

}  // namespace

DocumentsPanel::DocumentsPanel(QWidget* parent, fb::Connection& connection, widgets::MessageService& messages,
                               const std::string& code, const std::string& nomeFantasia, const data::Date& today)
    : QDialog(parent), connection_(connection), messages_(messages), code_(code), today_(today) {
    setObjectName("PainelDocumentos");
    setWindowTitle(qs("Documentos do fornecedor"));
    Titulo = new QLabel(qs("Documentos de " + nomeFantasia + " (c\xF3" "digo " + code + ")"), this);
    Titulo->setObjectName("Titulo");
    Titulo->setFont(widgets::vclFont("MS Sans Serif", 13, true));

    GradeDocumentos = new QTableWidget(0, static_cast<int>(std::size(kTitles)), this);
    GradeDocumentos->setObjectName("GradeDocumentos");
    GradeDocumentos->setAccessibleName(qs("Documentos do fornecedor"));
    for (int c = 0; c < static_cast<int>(std::size(kTitles)); ++c)
        GradeDocumentos->setHorizontalHeaderItem(c, new QTableWidgetItem(qs(kTitles[c])));
    GradeDocumentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GradeDocumentos->setSelectionBehavior(QAbstractItemView::SelectRows);
    GradeDocumentos->setSelectionMode(QAbstractItemView::SingleSelection);
    GradeDocumentos->verticalHeader()->hide();
    GradeDocumentos->horizontalHeader()->setStretchLastSection(true);
    // Five widths for six columns: the last one, the file name, stretches over what is left.
    const int widths[] = {190, 150, 80, 80, 120};
    GradeDocumentos->setWordWrap(false);
    for (int c = 0; c < 5; ++c) GradeDocumentos->setColumnWidth(c, widths[c]);

    auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(qs(caption), this);
        b->setObjectName(name);
        return b;
    };
    // Each caption has a shortcut letter of its own (I, A, E, n, b, x, F). With a shared letter Qt
    // would only move the focus between the buttons instead of pressing one.
    BotIncluir = button("BotIncluir", "&Incluir");
    BotAlterar = button("BotAlterar", "&Alterar");
    BotExcluir = button("BotExcluir", "&Excluir");
    BotAnexar = button("BotAnexar", "A&nexar arquivo");
    BotAbrir = button("BotAbrir", "A&brir arquivo");
    BotExigidos = button("BotExigidos", "Documentos e&xigidos");
    BotFechar = button("BotFechar", "&Fechar");
    BotAnexar->setToolTip(qs("Guarda no banco de dados o documento digitalizado (PDF ou imagem, at\xE9 10 MB)"));
    BotExigidos->setToolTip(qs("Os tipos de documento que todo fornecedor deve ter"));
    connect(BotIncluir, &QPushButton::clicked, this, &DocumentsPanel::incluir);
    connect(BotAlterar, &QPushButton::clicked, this, &DocumentsPanel::alterar);
    connect(BotExcluir, &QPushButton::clicked, this, &DocumentsPanel::excluir);
    connect(BotAnexar, &QPushButton::clicked, this, &DocumentsPanel::anexar);
    connect(BotAbrir, &QPushButton::clicked, this, &DocumentsPanel::abrir);
    connect(BotExigidos, &QPushButton::clicked, this, &DocumentsPanel::exigidos);
    connect(BotFechar, &QPushButton::clicked, this, &QDialog::accept);
    // The signal's row and column are dropped; alterar works on the current row, and on a row for
    // a lacking type it goes on to incluir.
    connect(GradeDocumentos, &QTableWidget::cellDoubleClicked, this, &DocumentsPanel::alterar);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {BotIncluir, BotAlterar, BotExcluir, BotAnexar, BotAbrir, BotExigidos}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(BotFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Titulo);
    layout->addWidget(GradeDocumentos);
    layout->addLayout(buttons);
    resize(760, 380);

    // The caller's document is overwritten only when the form was accepted, so a cancel leaves it
    // as it was.
    editDocument = [this](data::SupplierDocument& document) {
        DocumentForm form(this, messages_, document);
        if (form.exec() != QDialog::Accepted) return false;
        document = form.document();
        return true;
    };
    chooseFile = [this] {
        return QFileDialog::getOpenFileName(this, qs("Anexar o documento digitalizado"), {},
                                            qs("Documentos (*.pdf *.png *.jpg *.jpeg *.tif *.tiff);;Todos (*)"));
    };
    // fromLocalFile takes the path literally, so a "#" or "%" in a file name is not read as part
    // of the URL's syntax.
    openFile = [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    editRequiredTypes = [this](std::vector<std::string>& types) { return requiredTypesDialog(this, types); };
    reload();
}

// Rebuilds the table from the database. When a read fails, the error is told and the table is
// filled from what the members then hold: if only the second read fails, that is the new documents
// with the earlier required types.
void DocumentsPanel::reload() {
    // Taken before the table is refilled, so that the selection can be put back; -1 when no row is
    // current.
    const int row = GradeDocumentos->currentRow();
    try {
        documents_ = data::supplierDocuments(connection_, code_);
        required_ = data::requiredTypes(connection_);
    } catch (const std::exception& error) {
        messages_.errorReport(error);
    }
    // The documents held, then a row for each required type the supplier lacks.
    std::vector<std::array<std::string, 6>> rows;
    // Documents must come first and in order, since selected() uses the row number as an index
    // into documents_.
    for (const data::SupplierDocument& d : documents_)
        rows.push_back({d.type, d.number, shown(d.issued), shown(d.expiry),
                        data::statusText(data::documentState(d.expiry, today_)), d.fileName});
    // Only the type's text is compared, so an expired document still counts as held: its own row
    // shows the status and no "Falta" row is added.
    for (const std::string& type : required_)
        if (std::none_of(documents_.begin(), documents_.end(), [&](const auto& d) { return d.type == type; }))
            rows.push_back({type, "", "", "", "Falta", ""});
    GradeDocumentos->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < 6; ++c)
            GradeDocumentos->setItem(r, c, new QTableWidgetItem(qs(rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])));
    // When three rows shrink to two, row 2 becomes row 1; the -1 of the first filling becomes 0.
    // The check for no rows is needed because std::clamp requires its upper bound not to be below
    // its lower one.
    if (!rows.empty()) GradeDocumentos->selectRow(std::clamp(row, 0, static_cast<int>(rows.size()) - 1));
}

// Null when no row is current or the row stands for a lacking type: with two documents and one
// lacking type, rows 0 and 1 give a document and row 2 gives null. The pointer leads into
// documents_ and must not be used after a reload, which assigns that vector anew.
const data::SupplierDocument* DocumentsPanel::selected() const {
    const int row = GradeDocumentos->currentRow();
    if (row < 0 || row >= static_cast<int>(documents_.size())) return nullptr;
    return &documents_[static_cast<std::size_t>(row)];
}

// `store` runs at once, before this returns, so callers may capture their locals by reference.
// After a failure the reload shows what the database holds, not what was typed.
void DocumentsPanel::write(const std::function<void()>& store) {
    try {
        store();
    } catch (const std::exception& error) {
        messages_.errorReport(error);
    }
    reload();
}

void DocumentsPanel::incluir() {
    data::SupplierDocument document;
    document.code = code_;
    // On a missing required type's row, that type is offered.
    const int row = GradeDocumentos->currentRow();
    // The cast keeps the comparison signed: without a current row, -1 must not pass as a huge
    // number.
    if (row >= static_cast<int>(documents_.size()) && GradeDocumentos->item(row, 0))
        document.type = text::toCp1252Nearest(GradeDocumentos->item(row, 0)->text()).bytes;
    if (!editDocument(document)) return;
    // Asked after the form has closed, so a no here discards what was typed.
    if (!messages_.question("Gravar o documento " + describe(document) + " do fornecedor " + code_ + "?")) return;
    write([&] { data::addDocument(connection_, document); });
}

void DocumentsPanel::alterar() {
    const data::SupplierDocument* chosen = selected();
    // Nothing is held on such a row, so changing it means adding the document; incluir offers the
    // row's type.
    if (!chosen) return incluir();
    // The form works on a copy, so a no to the question leaves the list as it was read.
    data::SupplierDocument document = *chosen;
    if (!editDocument(document)) return;
    if (!messages_.question("Gravar as altera\xE7\xF5" "es do documento " + describe(document) + "?")) return;
    write([&] { data::changeDocument(connection_, document); });
}

void DocumentsPanel::excluir() {
    const data::SupplierDocument* chosen = selected();
    if (!chosen) {
        messages_.plain("Escolha na lista o documento que deseja excluir.");
        return;
    }
    const data::SupplierDocument document = *chosen;
    // The question mentions the attached file because it goes together with the document.
    if (!messages_.question("Excluir o documento " + describe(document) + " do fornecedor " + code_ +
                            (document.fileName.empty() ? std::string() : ", com o arquivo anexado,") + "?"))
        return;
    write([&] { data::removeDocument(connection_, document.id); });
}

// Checks run from cheap to costly: the size before the file is opened, and the question about
// replacing a file only once the new one could be opened. Nothing is stored before the last step,
// so each early return leaves the document as it was.
void DocumentsPanel::anexar() {
    const data::SupplierDocument* chosen = selected();
    if (!chosen) {
        messages_.plain("Inclua o documento primeiro; depois anexe a ele o arquivo digitalizado.");
        return;
    }
    const data::SupplierDocument document = *chosen;
    const QString path = chooseFile();
    if (path.isEmpty()) return;
    QFile file(path);
    // The name without its folder, which is also what gets stored; characters that Windows-1252
    // lacks become their nearest match.
    const std::string shownName = text::toCp1252Nearest(QFileInfo(path).fileName()).bytes;
    // Read from the file system without opening, so an oversized file never gets into memory. A
    // file that has vanished counts as size 0, passes here and is reported by the open below.
    if (file.size() > static_cast<qint64>(data::kMaxDocumentFile)) {
        messages_.plain("O arquivo \"" + shownName + "\" tem mais de 10 MB e n\xE3o foi anexado. Digitalize o "
                        "documento com resolu\xE7\xE3o menor, ou em preto e branco, e anexe-o outra vez.");
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        messages_.plain("N\xE3o foi poss\xEDvel ler o arquivo \"" + shownName + "\": " +
                        text::toCp1252Nearest(file.errorString()).bytes + ". Nada foi anexado.");
        return;
    }
    const QByteArray bytes = file.readAll();
    if (!document.fileName.empty() &&
        !messages_.question("O documento j\xE1 tem o arquivo \"" + document.fileName + "\". Troc\xE1-lo por \"" +
                            shownName + "\"?"))
        return;
    write([&] {
        // The length is passed because scanned files contain zero bytes, at which a string built
        // from the pointer alone would end.
        data::attachDocumentFile(connection_, document.id, shownName, std::string(bytes.constData(), bytes.size()));
    });
}

// `chosen` can be used to the end without a copy, since nothing here reloads the list.
void DocumentsPanel::abrir() {
    const data::SupplierDocument* chosen = selected();
    if (!chosen || chosen->fileName.empty()) {
        messages_.plain("Este documento n\xE3o tem arquivo anexado. Use \"Anexar arquivo\" para guard\xE1-lo.");
        return;
    }
    std::string bytes;
    try {
        bytes = data::documentFile(connection_, chosen->id);
    } catch (const std::exception& error) {
        messages_.errorReport(error);
        return;
    }
    // The viewer gets a copy on disk, so changes made there do not reach the database. An empty
    // path means the copy failed; openFile is then skipped, and one message covers both cases.
    const QString copy = privateCopy(bytes, qs(chosen->fileName));
    if (copy.isEmpty() || !openFile(copy))
        messages_.plain("N\xE3o foi poss\xEDvel abrir o arquivo \"" + chosen->fileName +
                        "\": falta um programa que mostre arquivos desse tipo, ou a pasta tempor\xE1ria n\xE3o "
                        "pode ser gravada.");
}

void DocumentsPanel::exigidos() {
    // Edited as a copy, so required_ changes only through the reload after the write, which also
    // adds or removes the "Falta" rows.
    std::vector<std::string> types = required_;
    if (!editRequiredTypes(types)) return;
    write([&] { data::setRequiredTypes(connection_, types); });
}

}  // namespace quivanel::window
