/*
 * Shows the invoices read together in a table and hands the current one to the take_ callback when
 * the user presses the button or double-clicks a row. The table is built once in the constructor;
 * after that only the first column changes, rewritten by showStatus() from the status_ callback
 * and each file's taken flag. That happens at construction, after an attempt to take an invoice
 * and when the window is activated. Table row r and files_[r] describe the same invoice
 * throughout, so rows must not be sorted or removed on one side alone.
 */
#include "window/nfe_file_list.h"

#include "platform/text/cp1252.h"
#include "platform/widgets/fonts.h"
#include "window/nfe_reader.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace quivanel::window {
namespace {

// The literals and issuer texts are Windows-1252 bytes, so "\xF3" becomes "ó"; Qt's own conversion
// from a narrow string would read them as UTF-8.
QString qs(const std::string& cp1252) { return text::fromCp1252(cp1252); }

}  // namespace

NfeFileList::NfeFileList(QWidget* parent, std::vector<NfeFile> files,
                         std::function<std::string(const NfeIssuer&)> status, std::function<bool(const NfeFile&)> take)
    : QDialog(parent), files_(std::move(files)), status_(std::move(status)), take_(std::move(take)) {
    setObjectName("ListaNFe");
    setWindowTitle(qs("Importar NF-e: notas escolhidas"));
    setFont(widgets::vclFont("MS Sans Serif", 11));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(qs("Escolha uma nota e importe-a; grave (ou cancele) o fornecedor antes de importar a "
                                  "pr\xF3xima."),
                               this);
    heading->setWordWrap(true);
    layout->addWidget(heading);

    Notas = new QTableWidget(static_cast<int>(files_.size()), 4, this);
    Notas->setObjectName("Notas");
    Notas->setAccessibleName(qs("Notas fiscais escolhidas"));
    // The supplier first: the file names, forty-odd digits, last.
    Notas->setHorizontalHeaderLabels({qs("No cadastro"), qs("CNPJ"), qs("Emitente"), qs("Arquivo")});
    Notas->verticalHeader()->hide();
    Notas->setSelectionBehavior(QAbstractItemView::SelectRows);
    Notas->setSelectionMode(QAbstractItemView::SingleSelection);
    Notas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Notas->setTabKeyNavigation(false);
    for (int r = 0; r < Notas->rowCount(); ++r) {
        const NfeFile& f = files_[static_cast<std::size_t>(r)];
        // The empty item must exist before showStatus() runs, because that calls setText() on what
        // item(r, 0) returns, and a cell without an item gives null.
        Notas->setItem(r, 0, new QTableWidgetItem);
        Notas->setItem(r, 1, new QTableWidgetItem(qs(shownCnpj(f.issuer.cnpj.text))));
        Notas->setItem(r, 2, new QTableWidgetItem(qs(f.issuer.xNome.text)));
        Notas->setItem(r, 3, new QTableWidgetItem(qs(nfeFileShown(f.file))));
    }
    Notas->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Notas->resizeColumnsToContents();
    // The cells of this column are still empty when the columns are fitted to their contents, so
    // without a minimum it would be only as wide as its title.
    Notas->setColumnWidth(0, std::max(Notas->columnWidth(0), 260));  // room for a code and a trade name
    Notas->setColumnWidth(2, std::min(Notas->columnWidth(2), 300));
    Notas->horizontalHeader()->setStretchLastSection(true);
    // The height grows by 22 per row up to ten rows: 3 invoices ask for 146, and 10 or more ask
    // for 300 and scroll.
    Notas->setMinimumSize(760, 80 + 22 * std::min(Notas->rowCount(), 10));
    layout->addWidget(Notas);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BotImportar = new QPushButton(qs("Importar esta nota"), this);
    BotImportar->setObjectName("BotImportar");
    BotImportar->setDefault(true);
    BotFechar = new QPushButton(qs("Fechar"), this);
    BotFechar->setObjectName("BotFechar");
    buttons->addWidget(BotImportar);
    buttons->addWidget(BotFechar);
    layout->addLayout(buttons);
    connect(BotImportar, &QPushButton::clicked, this, [this] { takeCurrent(); });
    connect(Notas, &QTableWidget::cellDoubleClicked, this, [this] { takeCurrent(); });
    connect(BotFechar, &QPushButton::clicked, this, &QDialog::close);
    showStatus();
    // A current row from the start lets the default button work before the user has clicked in the
    // table.
    Notas->setCurrentCell(0, 0);
}

void NfeFileList::showStatus() {
    for (int r = 0; r < Notas->rowCount(); ++r) {
        const NfeFile& f = files_[static_cast<std::size_t>(r)];
        Notas->item(r, 0)->setText(qs(status_(f.issuer) + (f.taken ? " (importada)" : "")));
    }
}

bool NfeFileList::event(QEvent* e) {
    // The user stores or cancels the supplier in the other window, so coming back here is the
    // moment when "novo" may have turned into a code and name.
    if (e->type() == QEvent::WindowActivate) showStatus();
    return QDialog::event(e);
}

void NfeFileList::takeCurrent() {
    const int row = Notas->currentRow();
    // currentRow() is -1 when no cell is current. The button's state is tested too because a
    // double-click arrives here without passing through the button.
    if (row < 0 || !BotImportar->isEnabled()) return;
    NfeFile& f = files_[static_cast<std::size_t>(row)];
    // A refused or failed attempt leaves the flag as it was, so an invoice taken earlier keeps its
    // "(importada)".
    if (take_(f)) f.taken = true;
    showStatus();
}

}  // namespace quivanel::window
