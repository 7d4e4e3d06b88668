/*
 * Shows the duplicate groups in a grid and lets the user merge one supplier into another of the
 * same group. Each read replaces list_ whole and fillGrid redraws the grid from it, one row for
 * each entry, so a row number is also an entry's index. The supplier to keep is remembered by its
 * code, which is why the mark survives a reread. A merge needs manter first, then another row of
 * that group selected, then juntar, which reads the register again afterwards.
 */
#include "window/duplicates_panel.h"

#include "data/supplier_merge.h"
#include "platform/dataset/client_data_set.h"
#include "platform/dataset/errors.h"
#include "platform/text/cp1252.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/message_service.h"
#include "platform/widgets/reporting_application.h"
#include "window/export_path.h"
#include "window/panel_buttons.h"
#include "window/whole_file.h"

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>


namespace quivanel::window {
namespace {

QString qs(const std::string& cp1252) { return text::fromCp1252(cp1252); }

constexpr const char* kCaption = "Duplicados";
constexpr int kWidths[12] = {45, 130, 50, 190, 160, 120, 110, 62, 66, 62, 60, 74};

// Gives each table's title with its count, in table order; the comma goes before every pair but
// the first.
std::string rowsText(const data::TradeNameRows& rows) {
    std::string text;
    for (std::size_t t = 0; t < rows.size(); ++t)
        text += (t ? ", " : "") + std::string(data::kPropagationTables[t].countTitle) + " " + std::to_string(rows[t]);
    return text;
}

std::string named(const SupplierFacts& f) {
    return f.code + " - " + f.nome + " (Nome Fantasia \"" + f.nomeFantasia + "\")";
}

}  // namespace

DuplicatesPanel::DuplicatesPanel(QWidget* parent, fb::Connection& connection, ds::ClientDataSet& suppliers)
    : QFrame(parent), connection_(connection), suppliers_(suppliers) {
    setObjectName("PainelDuplicados");
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);

    auto* title = new QLabel(qs("Fornecedores em duplicidade: mesmo CNPJ ou mesmo nome fantasia"), this);
    title->setFont(widgets::vclFont("MS Sans Serif", 13, true));
    QPalette navy = title->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    title->setPalette(navy);
    title->setGeometry(12, 10, 540, 22);

    Situacao = new QLabel(this);
    Situacao->setObjectName("Situacao");
    Situacao->setGeometry(12, 38, 740, 20);

    model_ = new QStandardItemModel(0, 12, this);
    for (int c = 0; c < 12; ++c) model_->setHorizontalHeaderItem(c, new QStandardItem(qs(kDuplicateListTitles[c])));
    GradeDuplicados = new QTableView(this);
    GradeDuplicados->setObjectName("GradeDuplicados");
    GradeDuplicados->setAccessibleName(qs("Fornecedores em duplicidade"));
    GradeDuplicados->setModel(model_);
    GradeDuplicados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GradeDuplicados->setSelectionBehavior(QAbstractItemView::SelectRows);
    GradeDuplicados->setSelectionMode(QAbstractItemView::SingleSelection);
    GradeDuplicados->setTabKeyNavigation(false);
    GradeDuplicados->verticalHeader()->hide();
    GradeDuplicados->verticalHeader()->setDefaultSectionSize(20);
    GradeDuplicados->setGeometry(8, 62, 748, 372);
    // kWidths goes by position, so a column moved in kDuplicateListTitles needs its width moved as
    // well.
    for (int c = 0; c < 12; ++c) GradeDuplicados->setColumnWidth(c, kWidths[c]);

    BotManter = panelButton(this, "BotManter", "&Manter este", {8, 442, 150, 34}, 13);
    BotManter->setToolTip(qs("Marca o fornecedor escolhido como o que fica"));
    BotJuntar = panelButton(this, "BotJuntar", "&Juntar ao mantido", {166, 442, 190, 34}, 13);
    BotJuntar->setToolTip(qs("Passa os registros do fornecedor escolhido para o mantido e exclui o escolhido"));
    auto* help = new QLabel(qs("Escolha o fornecedor que fica e pressione \"Manter este\"; depois escolha, no mesmo "
                               "grupo, o que ser\xE1 juntado a ele e pressione \"Juntar ao mantido\"."),
                            this);
    help->setWordWrap(true);
    help->setGeometry(366, 438, 390, 42);

    BotVoltar = backButton(this);
    BotExportar = panelButton(this, "BotExportar", "Exportar", {568, 8, 90, 26});
    BotExportar->setToolTip(qs("Grava a lista de duplicados num arquivo para planilhas (CSV)"));

    connect(BotManter, &QPushButton::clicked, this, [this] { manter(); });
    connect(BotJuntar, &QPushButton::clicked, this, [this] { juntar(); });
    connect(BotExportar, &QPushButton::clicked, this, [this] { exportList(); });
    chooseExportFile = [this] {
        return QFileDialog::getSaveFileName(this, qs("Exportar duplicados"), "duplicados.csv", "Planilha CSV (*.csv)");
    };
    hide();
}

void DuplicatesPanel::procuraDuplicados() {
    // The null cancel text leaves the dialog without a cancel button, and the range 0 to 5 gives
    // one step for each counted table.
    QProgressDialog progress(qs("Contando os registros dos fornecedores em duplicidade..."), QString(), 0, 5, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    try {
        list_ = findDuplicates(connection_, [&progress](int tablesDone) {
            progress.setValue(tablesDone);
            // The counting holds up the window's own event loop, so the dialog is repainted from
            // here. User input waits, so that no click starts another action on the list
            // meanwhile.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const std::exception& error) {
        // After a failed read the grid is emptied rather than left with the old groups. fillGrid
        // then drops the kept mark too, as no entry carries its code.
        list_ = {};
        fillGrid();
        widgets::reportError(error);
        return;
    }
    fillGrid();
}

void DuplicatesPanel::fillGrid() {
    // Done before the rows are drawn: a kept supplier that has left the list must not stay marked,
    // or juntar would have a code with no entry behind it.
    if (keptCode_ && !keptEntry()) keptCode_.reset();
    model_->removeRows(0, model_->rowCount());
    for (const DuplicateEntry& e : list_.entries) {
        QList<QStandardItem*> items;
        // Matched by code and not by entry or row, since each read builds new entries.
        const bool kept = keptCode_ && *keptCode_ == list_.supplierOf(e).facts.code;
        for (const std::string& cell : cellsOf(list_, e)) {
            auto* item = new QStandardItem(qs(cell));
            if (kept) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            items.append(item);
        }
        // Only the grid's text changes, for instance from "3" to "3 (mantido)"; the entry keeps
        // its plain number, and so does the export.
        if (kept) items[0]->setText(items[0]->text() + qs(" (mantido)"));
        model_->appendRow(items);
    }
    Situacao->setText(list_.entries.empty()
                          ? qs("Nenhum fornecedor em duplicidade foi encontrado.")
                          : qs(std::to_string(list_.groups) + " grupo(s), " + std::to_string(list_.entries.size()) +
                               " fornecedores em duplicidade."));
    if (!list_.entries.empty()) GradeDuplicados->selectRow(0);
}

const DuplicateEntry* DuplicatesPanel::currentEntry() const {
    const QModelIndex current = GradeDuplicados->currentIndex();
    // Rows are appended in entry order, so the row number is the entry's index. The pointer holds
    // until list_ is next replaced.
    if (!current.isValid() || current.row() >= static_cast<int>(list_.entries.size())) return nullptr;
    return &list_.entries[static_cast<std::size_t>(current.row())];
}

const DuplicateEntry* DuplicatesPanel::keptEntry() const {
    if (!keptCode_) return nullptr;
    for (const DuplicateEntry& e : list_.entries)
        if (list_.supplierOf(e).facts.code == *keptCode_) return &e;
    return nullptr;
}

void DuplicatesPanel::manter() {
    const DuplicateEntry* entry = currentEntry();
    if (!entry) return;
    keptCode_ = list_.supplierOf(*entry).facts.code;
    // fillGrid removes all rows and selects the first, so the row is noted before it and selected
    // again after. The entries do not change here, so that row still shows the same supplier.
    const int row = GradeDuplicados->currentIndex().row();
    fillGrid();
    GradeDuplicados->selectRow(row);
}

void DuplicatesPanel::juntar() {
    const DuplicateEntry* kept = keptEntry();
    const DuplicateEntry* merged = currentEntry();
    if (!kept) {
        widgets::messages().warning(kCaption, "Escolha primeiro o fornecedor que fica e pressione \"Manter este\".");
        return;
    }
    // Both pointers lead into list_.entries, so equal addresses mean that the selected row is the
    // kept supplier itself.
    if (!merged || merged == kept) {
        widgets::messages().warning(kCaption, "Escolha, no grupo do fornecedor mantido, o fornecedor que ser\xE1 "
                                              "juntado a ele e pressione \"Juntar ao mantido\".");
        return;
    }
    // The group number is compared as the last read gave it, and the message names the group to
    // choose from.
    if (merged->group != kept->group) {
        widgets::messages().warning(kCaption, "O fornecedor escolhido n\xE3o est\xE1 no grupo do fornecedor mantido. "
                                              "Escolha um fornecedor do grupo " + std::to_string(kept->group) + ".");
        return;
    }
    const SupplierFacts& k = list_.supplierOf(*kept).facts;
    const SupplierFacts& m = list_.supplierOf(*merged).facts;
    if (!widgets::messages().confirm(
            "Juntar o fornecedor " + named(m) + " ao fornecedor " + named(k) + "?\n\nRegistros com o nome \"" +
            m.nomeFantasia + "\", que passam para \"" + k.nomeFantasia + "\": " + rowsText(merged->rows) +
            ".\nRegistros com o nome \"" + k.nomeFantasia + "\": " + rowsText(kept->rows) + ".\n\nO fornecedor " +
            m.code + " ser\xE1 exclu\xED" "do. Isto n\xE3o pode ser desfeito."))
        return;
    // Copied out of list_, so the merge and its closing message work on values of their own and
    // not on references into the list.
    const data::ReadSupplier keptRead = list_.supplierOf(*kept);
    const data::ReadSupplier mergedRead = list_.supplierOf(*merged);
    try {
        const data::TradeNameRows moved = data::mergeSupplierInto(suppliers_, connection_, keptRead, mergedRead);
        // moved has one count for each table: 3, 0, 2, 0 and 1 are reported as 6 records.
        std::int64_t total = 0;
        for (std::int64_t n : moved) total += n;
        widgets::messages().plain("O fornecedor " + mergedRead.facts.code + " foi juntado ao fornecedor " +
                                  keptRead.facts.code + ": " + std::to_string(total) + " registros passaram para \"" +
                                  keptRead.facts.nomeFantasia + "\".");
    } catch (const data::StockCollision& refusal) {
        // Returning without a reread leaves the grid, the selection and the kept mark as they
        // were, so the user can choose again.
        widgets::messages().warning(kCaption, refusal.what());
        return;
    } catch (const data::SupplierChangedMeanwhile& refusal) {
        // No return here: the supplier is no longer as it was read, so control goes on to the
        // reread below.
        widgets::messages().warning(kCaption, refusal.what());
    } catch (const ds::DataSetError& refusal) {
        widgets::messages().warning(kCaption, refusal.what());
        return;
    } catch (const std::exception& error) {
        // This handler must come last, as it would also take the exceptions derived from
        // std::exception that are named above it. It too goes on to the reread.
        widgets::reportError(error);
    }
    // After a merge the old groups and counts no longer hold. If the kept supplier is left without
    // a duplicate, it drops out of the list and fillGrid clears its mark.
    procuraDuplicados();
}

void DuplicatesPanel::exportList() {
    const QString file = chooseExportFile();
    if (file.isEmpty()) return;
    const WholeFile written = writeWholeFile(exportPath(file), [this](std::ostream& out) { writeDuplicateCsv(list_, out); });
    // Any other result ends here with its reason, so the closing message appears only when the
    // whole file was written.
    if (written != WholeFile::written) {
        widgets::reportError(exportNotWritten(file, written));
        return;
    }
    widgets::messages().plain(std::to_string(list_.entries.size()) + " fornecedores em duplicidade exportados para " +
                              exportPathShown(file) + ".");
}

}  // namespace quivanel::window
