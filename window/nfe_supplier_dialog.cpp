/*
 * Lets the user tick which invoice values go into the supplier's record, and changes nothing in
 * the register itself. The constructor lays out heading, table, notices and buttons from the rows
 * it is given; the ticks then live in the table's first column. After acceptance the caller asks
 * ticked(), which pairs each checked table row with the entry of rows_ at the same index, so the
 * two must keep the same order.
 */
#include "window/nfe_supplier_dialog.h"

#include "platform/text/cp1252.h"
#include "platform/widgets/fonts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quivanel::window {
namespace {

QString qs(const std::string& cp1252) { return text::fromCp1252(cp1252); }

// Setting the flags outright drops the editable one, so the value shown stays the value that will
// be copied.
QTableWidgetItem* readOnly(const std::string& text) {
    auto* item = new QTableWidgetItem(qs(text));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

}  // namespace

NfeSupplierDialog::NfeSupplierDialog(QWidget* parent, bool known, const std::string& heading,
                                     std::vector<NfeDialogRow> rows, const std::vector<std::string>& notices,
                                     const std::string& acceptCaption)
    : QDialog(parent), rows_(std::move(rows)) {
    setObjectName("DialogoNFe");
    setWindowTitle(qs("Importar NF-e"));
    setFont(widgets::vclFont("MS Sans Serif", 11));
    auto* layout = new QVBoxLayout(this);

    Cabecalho = new QLabel(qs(heading), this);
    Cabecalho->setObjectName("Cabecalho");
    Cabecalho->setWordWrap(true);
    // The heading includes a file name. Left to detect the format, QLabel could take characters in
    // it for markup and show something else.
    Cabecalho->setTextFormat(Qt::PlainText);
    Cabecalho->setFont(widgets::vclFont("MS Sans Serif", 13));
    QPalette navy = Cabecalho->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    Cabecalho->setPalette(navy);
    layout->addWidget(Cabecalho);

    // The invoice's value is always in the last column: index 2 for a known supplier, 1 for a new
    // one, where the middle column is left out.
    const int columns = known ? 3 : 2;
    Campos = new QTableWidget(static_cast<int>(rows_.size()), columns, this);
    Campos->setObjectName("Campos");
    Campos->setAccessibleName(qs("Dados da nota fiscal"));
    QStringList titles{qs("Campo")};
    if (known) titles << qs("No cadastro");
    titles << qs("Na nota");
    Campos->setHorizontalHeaderLabels(titles);
    Campos->verticalHeader()->hide();
    Campos->setSelectionBehavior(QAbstractItemView::SelectRows);
    Campos->setSelectionMode(QAbstractItemView::SingleSelection);
    Campos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Campos->setTabKeyNavigation(false);
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
        const NfeDialogRow& row = rows_[static_cast<std::size_t>(r)];
        auto* name = new QTableWidgetItem(qs(row.invoice.label));
        // Only the first column can be checked. A check box reacts to a click although the table
        // has no edit triggers.
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // The row's own flag is just the starting state; later clicks change the item, not rows_.
        name->setCheckState(row.ticked ? Qt::Checked : Qt::Unchecked);
        Campos->setItem(r, 0, name);
        if (known) Campos->setItem(r, 1, readOnly(row.registered.value_or(std::string())));
        Campos->setItem(r, columns - 1, readOnly(row.invoice.value));
    }
    Campos->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    for (int c = 1; c < columns; ++c) Campos->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Stretch);
    // Every field in sight: there are at most eleven.
    const int rowHeight = Campos->fontMetrics().height() + 6;
    // The rows need one fixed height, or the total worked out below would not match what the table
    // draws.
    Campos->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Campos->verticalHeader()->setDefaultSectionSize(rowHeight);
    // With a font 14 high a row takes 20, so eleven rows need 220 besides the header and the frame
    // on both edges.
    const int height = Campos->horizontalHeader()->sizeHint().height() + 2 * Campos->frameWidth() +
                       rowHeight * Campos->rowCount();
    Campos->setMinimumWidth(known ? 680 : 560);
    Campos->setFixedHeight(height);
    layout->addWidget(Campos);

    std::string noticeText;
    // The line break goes before each notice but the first, so the label has no blank line at
    // either end.
    for (const std::string& notice : notices) noticeText += (noticeText.empty() ? "" : "\n") + notice;
    Avisos = new QLabel(qs(noticeText), this);
    Avisos->setObjectName("Avisos");
    Avisos->setWordWrap(true);
    // Plain text here as well, so a notice is shown letter for letter.
    Avisos->setTextFormat(Qt::PlainText);
    QPalette maroon = Avisos->palette();
    maroon.setColor(QPalette::WindowText, QColor(128, 0, 0));
    Avisos->setPalette(maroon);
    // Hidden when there is nothing to say, so the layout keeps no gap between table and buttons.
    Avisos->setVisible(!notices.empty());
    layout->addWidget(Avisos);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BotAceitar = new QPushButton(qs(acceptCaption), this);
    BotAceitar->setObjectName("BotAceitar");
    BotAceitar->setDefault(true);
    BotCancelar = new QPushButton(qs("Cancelar"), this);
    BotCancelar->setObjectName("BotCancelar");
    buttons->addWidget(BotAceitar);
    buttons->addWidget(BotCancelar);
    layout->addLayout(buttons);
    connect(BotAceitar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BotCancelar, &QPushButton::clicked, this, &QDialog::reject);
    Campos->setFocus(Qt::OtherFocusReason);
    // The table can be empty when the dialog is opened for its notices alone.
    if (!rows_.empty()) Campos->setCurrentCell(0, 0);
}

// Reads the check boxes as they are at the time of the call, so it works after the dialog has
// closed, as long as the object exists. The values come from rows_, not from the displayed text,
// and so need no conversion back to Windows-1252.
std::vector<NfeColumn> NfeSupplierDialog::ticked() const {
    std::vector<NfeColumn> ticked;
    for (int r = 0; r < Campos->rowCount(); ++r)
        if (Campos->item(r, 0)->checkState() == Qt::Checked) ticked.push_back(rows_[static_cast<std::size_t>(r)].invoice);
    return ticked;
}

}  // namespace quivanel::window
