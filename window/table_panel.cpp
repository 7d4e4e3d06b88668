/*
 * Lists the suppliers in a grid, reads them again in another order and exports them as CSV. The
 * sort buttons are laid over the grid's title row, so their places and the column widths are
 * computed from the same figures and must change together. Clicking one closes the shared record
 * set, gives it a new statement and ordering field, and opens it again. The export walks that same
 * set, so the file has the order on screen. Until bind() has supplied a source, sorting and
 * exporting do nothing.
 */
#include "window/table_panel.h"

#include "data/table_columns.h"
#include "platform/dataset/client_data_set.h"
#include "platform/text/cp1252.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/message_service.h"
#include "platform/widgets/reporting_application.h"
#include "window/supplier_csv.h"
#include "window/export_path.h"
#include "window/whole_file.h"

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QProgressDialog>
#include <QPushButton>

#include <algorithm>
#include <string>
#include <string_view>

namespace quivanel::window {

// The entries are in the order of BitBtn4, BitBtn5 and BitBtn6, and the constructor singles out
// index 2 as the CNPJ. The first entry's left also sets the grid's left edge and width.
const SupplierOrder kSupplierOrders[3] = {
    {"NOMEFANTASIA", "Nome de Fantasia", 19, 182},
    {"NOME", "Raz\xE3o Social", 201, 220},
    {"CNPJ", "CNPJ", 419, 134},
};

// The ordering field is joined into the SQL as it stands, so it must be a plain column name such
// as those in kSupplierOrders.
std::string orderStatement(const SupplierOrder& order) {
    return "SELECT " + data::supplierColumnList() + " from FORNECED order by " + order.orderingField;
}

namespace {

constexpr int kTitleTop = 41, kTitleHeight = 19;

// Wide enough for a punctuated CNPJ of letters and digits ("12.ABC.345/01DE-35") in the widest
// of them, never narrower than designed.
constexpr int kDesignedCnpjWidth = 130;
// Room for 14 of the widest character, the four punctuation signs and 10 pixels of margin. With a
// widest character of 8 and signs of 16 pixels that is 112 + 16 + 10 = 138; with 7 and 14 it is
// 122, and the designed 130 is used.
int cnpjColumnWidth(const QFontMetrics& metrics) {
    int widest = 0;
    for (char c : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"))
        widest = std::max(widest, metrics.horizontalAdvance(QChar(c)));
    return std::max(kDesignedCnpjWidth, 14 * widest + metrics.horizontalAdvance(QStringLiteral("../-")) + 10);
}

QPushButton* button(QWidget* parent, const char* name, const char* caption, QRect geometry) {
    auto* b = new QPushButton(text::fromCp1252(caption), parent);
    b->setObjectName(name);
    b->setGeometry(geometry);
    b->setFont(widgets::vclFont("MS Sans Serif", 11, true));
    b->setFocusPolicy(Qt::ClickFocus);
    return b;
}

}  // namespace

TablePanel::TablePanel(QWidget* parent) : QFrame(parent) {
    setObjectName("PainelGrade");
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);

    DBGrid2 = new widgets::DBGrid(this);
    DBGrid2->setObjectName("DBGrid2");
    DBGrid2->setReadOnly(true);
    // The frame's line above the titles, so the title row starts where the sort buttons do.
    DBGrid2->setGeometry(kSupplierOrders[0].left - 1, kTitleTop - 1, 764 - 2 * kSupplierOrders[0].left + 2, 438);
    DBGrid2->verticalHeader()->hide();
    // The same height as the buttons, so that they cover the titles exactly.
    DBGrid2->horizontalHeader()->setFixedHeight(kTitleHeight);
    const int cnpjWidth = cnpjColumnWidth(DBGrid2->fontMetrics());
    DBGrid2->setColumns({{"NOMEFANTASIA", "", 180},
                         {"NOME", "RAZ\xC3O SOCIAL", 220},
                         {"CNPJ", "", cnpjWidth},
                         {"CIDADE", "Cidade", -1, Qt::AlignCenter}});
    // The city takes what the wider CNPJ leaves, so that the four columns still fit the grid.
    DBGrid2->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);

    // Pointers to the members, so the loop can create each button and store it in its own field.
    QPushButton** buttons[3] = {&BitBtn4, &BitBtn5, &BitBtn6};
    const char* names[3] = {"BitBtn4", "BitBtn5", "BitBtn6"};
    for (int i = 0; i < 3; ++i) {
        const SupplierOrder& order = kSupplierOrders[i];
        // The CNPJ button covers its title as the column is wide.
        const int width = i == 2 ? order.width + cnpjWidth - kDesignedCnpjWidth : order.width;
        *buttons[i] = button(this, names[i], order.caption, {order.left, kTitleTop, width, kTitleHeight});
        // Capturing order by reference is sound because it refers to an element of the global
        // array, which outlives the panel.
        connect(*buttons[i], &QPushButton::clicked, this, [this, &order] { reorder(order); });
    }

    BitBtn1 = button(this, "BitBtn1", "Voltar", {664, 8, 90, 26});
    BitBtn1->setFont(widgets::vclFont("MS Sans Serif", 13, true));
    QPalette p = BitBtn1->palette();
    p.setColor(QPalette::ButtonText, QColor(255, 0, 0));
    BitBtn1->setPalette(p);
    connect(BitBtn1, &QPushButton::clicked, this, &QWidget::hide);

    // Beside "Voltar", over nothing of the panel's own.
    BotExportar = button(this, "BotExportar", "Exportar", {568, 8, 90, 26});
    BotExportar->setToolTip(text::fromCp1252("Grava a lista de fornecedores, na ordem mostrada, num arquivo para planilhas (CSV)"));
    connect(BotExportar, &QPushButton::clicked, this, [this] { exportList(); });
    chooseExportFile = [this] {
        return QFileDialog::getSaveFileName(this, text::fromCp1252("Exportar fornecedores"), "fornecedores.csv",
                                            "Planilha CSV (*.csv)");
    };
    hide();
}

void TablePanel::exportList() {
    // The set can be inactive, for one after a reorder whose reopening failed; then the user is
    // not even asked for a file.
    if (!source_ || !source_->dataSet().active()) return;
    const QString file = chooseExportFile();
    if (file.isEmpty()) return;
    const ds::ClientDataSet& set = source_->dataSet();
    // The empty button text gives the dialog no cancel button, so an export once begun runs until
    // it is written or fails.
    QProgressDialog progress(text::fromCp1252("Exportando fornecedores..."), QString(), 0,
                             static_cast<int>(set.recordCount()), this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    // The chosen name gets its contents only once everything is written, so a failed export does
    // not leave half a list under it.
    const WholeFile written = writeWholeFile(exportPath(file), [&](std::ostream& out) {
        writeSupplierCsv(set, out, [&progress](std::size_t done, std::size_t) {
            progress.setValue(static_cast<int>(done));
            // Lets the dialog repaint during the long write; leaving out user input keeps this
            // call from delivering a click that would reorder the set being read.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    });
    if (written != WholeFile::written) {
        widgets::reportError(exportNotWritten(file, written));
        return;
    }
    widgets::messages().plain(std::to_string(set.recordCount()) + " fornecedores exportados para " +
                              exportPathShown(file) + ".");
}

void TablePanel::bind(ds::DataSource* source) {
    source_ = source;
    DBGrid2->bind(source);
}

void TablePanel::reorder(const SupplierOrder& order) {
    if (!source_) return;
    ds::ClientDataSet& set = source_->dataSet();
    try {
        // The set is closed before its statement changes. Statement and ordering field must name
        // the same column, because the search looks for its text in that field and depends on the
        // rows being sorted by it.
        set.close();
        set.setCommandText(orderStatement(order));
        set.setOrderingField(order.orderingField);
        set.open();
    } catch (const std::exception& error) {
        widgets::reportError(error);
    }
}

}  // namespace quivanel::window
