/*
 * Shows recorded supplier changes in a read-only grid, either for one supplier or for a search by
 * code or name. mostraFornecedor and procura each set shownCode_, read the rows and hand them to
 * fill, which replaces rows_, the title, the grid and the status line together. When a read fails
 * they call fill with no rows before reporting the error. The export writes rows_, so it holds
 * what the last fill showed.
 */
#include "window/history_panel.h"

#include "platform/text/cp1252.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/message_service.h"
#include "platform/widgets/reporting_application.h"
#include "window/csv_export.h"
#include "window/export_path.h"
#include "window/panel_buttons.h"
#include "window/whole_file.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace quivanel::window {
namespace {

QString qs(const std::string& cp1252) { return text::fromCp1252(cp1252); }

constexpr int kWidths[8] = {132, 44, 66, 80, 52, 106, 132, 132};

// Counts the runs of equal change values, as one change takes a row for each column it touched.
// Rows with changes 9, 9, 9, 7, 7 give 2. This relies on the rows of one change standing next to
// each other; a change split by another would count twice.
std::size_t changesIn(const std::vector<data::HistoryRow>& rows) {
    std::size_t changes = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (i == 0 || rows[i].change != rows[i - 1].change) ++changes;
    return changes;
}

}  // namespace

HistoryPanel::HistoryPanel(QWidget* parent, fb::Connection& connection) : QFrame(parent), connection_(connection) {
    setObjectName("PainelHistorico");
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);

    Titulo = new QLabel(this);
    Titulo->setObjectName("Titulo");
    Titulo->setFont(widgets::vclFont("MS Sans Serif", 13, true));
    QPalette navy = Titulo->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    Titulo->setPalette(navy);
    Titulo->setGeometry(12, 10, 540, 22);

    auto* caption = new QLabel(qs("&C\xF3" "digo ou nome (exclu\xED" "dos e juntados tamb\xE9m):"), this);
    caption->move(12, 42);
    caption->adjustSize();
    EditProcura = new QLineEdit(this);
    EditProcura->setObjectName("EditProcura");
    EditProcura->setMaxLength(40);
    // The edit starts where the caption really ends, as its width depends on the font in use; the
    // button below is placed from the same value.
    const int editLeft = caption->geometry().right() + 6;
    EditProcura->setGeometry(editLeft, 38, 230, 24);
    // Gives the caption's Alt+C shortcut a target: it moves the focus to the edit.
    caption->setBuddy(EditProcura);
    BotProcurar = panelButton(this, "BotProcurar", "P&rocurar", {editLeft + 236, 37, 90, 26});
    BotProcurar->setToolTip(qs("Mostra o hist\xF3rico dos fornecedores com esse c\xF3" "digo ou que tiveram esse nome, "
                               "inclusive os exclu\xED" "dos e os juntados a outro"));
    Situacao = new QLabel(this);
    Situacao->setObjectName("Situacao");
    Situacao->setGeometry(12, 68, 740, 20);

    model_ = new QStandardItemModel(0, 8, this);
    for (int c = 0; c < 8; ++c) model_->setHorizontalHeaderItem(c, new QStandardItem(qs(data::kHistoryTitles[c])));
    GradeHistorico = new QTableView(this);
    GradeHistorico->setObjectName("GradeHistorico");
    GradeHistorico->setAccessibleName(qs("Hist\xF3rico de altera\xE7\xF5" "es"));
    GradeHistorico->setModel(model_);
    GradeHistorico->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GradeHistorico->setSelectionBehavior(QAbstractItemView::SelectRows);
    GradeHistorico->setSelectionMode(QAbstractItemView::SingleSelection);
    GradeHistorico->setTabKeyNavigation(false);
    GradeHistorico->verticalHeader()->hide();
    GradeHistorico->verticalHeader()->setDefaultSectionSize(20);
    GradeHistorico->setGeometry(8, 92, 748, 386);
    for (int c = 0; c < 8; ++c) GradeHistorico->setColumnWidth(c, kWidths[c]);
    GradeHistorico->horizontalHeader()->setStretchLastSection(true);

    BotVoltar = backButton(this);
    BotExportar = panelButton(this, "BotExportar", "Exportar", {568, 8, 90, 26});
    BotExportar->setToolTip(qs("Grava o hist\xF3rico mostrado num arquivo para planilhas (CSV)"));

    connect(BotProcurar, &QPushButton::clicked, this, [this] { procura(); });
    connect(EditProcura, &QLineEdit::returnPressed, this, [this] { procura(); });
    connect(BotExportar, &QPushButton::clicked, this, [this] { exportList(); });
    chooseExportFile = [this] {
        return QFileDialog::getSaveFileName(this, qs("Exportar hist\xF3rico"), "historico.csv", "Planilha CSV (*.csv)");
    };
    hide();
}

void HistoryPanel::mostraFornecedor(const std::string& code, const std::string& nomeFantasia) {
    EditProcura->clear();
    // Set before the read, so shownCode_ names the requested supplier even when reading its
    // history fails.
    shownCode_ = code;
    try {
        fill(data::supplierHistory(connection_, code),
             "Hist\xF3rico do fornecedor " + code + (nomeFantasia.empty() ? "" : " - " + nomeFantasia));
    } catch (const std::exception& error) {
        // Empties the grid, so that the rows of the supplier shown before do not stand under this
        // one's title.
        fill({}, "Hist\xF3rico do fornecedor " + code);
        widgets::reportError(error);
    }
}

void HistoryPanel::procura() {
    // A text that Windows-1252 cannot hold becomes empty here and gets the same warning as a blank
    // one; neither reaches the database, and the history on show stays.
    const std::string wanted = text::toCp1252(EditProcura->text().trimmed()).value_or(std::string());
    if (wanted.empty()) {
        widgets::messages().warning("Hist\xF3rico", "Digite o c\xF3" "digo do fornecedor ou parte de um nome que ele "
                                                     "teve e pressione \"Procurar\".");
        EditProcura->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A search may bring up several suppliers, so no single code stands for what is shown.
    shownCode_.clear();
    try {
        fill(data::findInHistory(connection_, wanted), "Hist\xF3rico: \"" + wanted + "\"");
    } catch (const std::exception& error) {
        fill({}, "Hist\xF3rico: \"" + wanted + "\"");
        widgets::reportError(error);
    }
}

// Takes the rows by value and moves them into rows_. The callers read the history while preparing
// this argument, so a read that throws leaves the old rows in place until the handler calls fill
// again.
void HistoryPanel::fill(std::vector<data::HistoryRow> rows, const std::string& title) {
    rows_ = std::move(rows);
    Titulo->setText(qs(title));
    model_->removeRows(0, model_->rowCount());
    for (const data::HistoryRow& row : rows_) {
        QList<QStandardItem*> items;
        for (const std::string& cell : data::historyCells(row)) {
            auto* item = new QStandardItem(qs(cell));
            item->setToolTip(item->text());  // a value wider than its column, whole
            items.append(item);
        }
        model_->appendRow(items);
    }
    // The number is of changes and not of grid rows: five rows that belong to two changes are
    // shown as 2.
    Situacao->setText(rows_.empty() ? qs("Nenhuma altera\xE7\xE3o registrada.")
                                    : qs(std::to_string(changesIn(rows_)) + " altera\xE7\xE3o(\xF5" "es), a mais "
                                         "recente primeiro."));
    if (!rows_.empty()) GradeHistorico->selectRow(0);
}

void HistoryPanel::exportList() {
    const QString file = chooseExportFile();
    if (file.isEmpty()) return;
    // Written from rows_ and not from the grid, with the titles and historyCells that the grid
    // uses too, so the columns agree.
    const WholeFile written = writeWholeFile(exportPath(file), [this](std::ostream& out) {
        writeCsvRow(out, data::kHistoryTitles);
        for (const data::HistoryRow& row : rows_) writeCsvRow(out, data::historyCells(row));
    });
    // The file counts as exported only when it was written whole; otherwise the reason is reported
    // and no closing message follows.
    if (written != WholeFile::written) {
        widgets::reportError(exportNotWritten(file, written));
        return;
    }
    // Counts lines, one for each changed column, so it can be higher than the number of changes in
    // Situacao; the header row is not included.
    widgets::messages().plain(std::to_string(rows_.size()) + " linhas do hist\xF3rico exportadas para " +
                              exportPathShown(file) + ".");
}

}  // namespace quivanel::window
