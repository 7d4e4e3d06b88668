/*
 * Reads the suppliers once, while the dialog is being made, and works from that list afterwards.
 * The filter picks pointers into it, and the grid, the CSV export and the PDF report all follow
 * the same choice, so a file holds what the grid shows. Exporting and reporting ask the user
 * through replaceable functions, stop silently when no file is chosen, and otherwise end with a
 * message of success or failure. The pharmacy's data come from the database and are asked for only
 * when it has none.
 */
#include "window/qualification_panel.h"

#include "platform/text/cp1252.h"
#include "platform/text/cp1252_nearest.h"
#include "platform/widgets/message_service.h"
#include "window/csv_export.h"
#include "window/export_path.h"
#include "window/qualification_report.h"
#include "window/whole_file.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quivanel::window {
namespace {

QString qs(const std::string& cp1252) { return text::fromCp1252(cp1252); }

// The order of the filter's entries after "Todas": entry 1 is kStatuses[0], Missing, and entry 4
// is kStatuses[3], Valid. The constructor fills the combo box from this array and filter() indexes
// it by position, so both follow a change made here.
constexpr data::DocumentStatus kStatuses[] = {data::DocumentStatus::Missing, data::DocumentStatus::Expired,
                                              data::DocumentStatus::Expiring, data::DocumentStatus::Valid};

// Runs a modal dialog and gives nothing when it is cancelled. The texts come back trimmed and in
// the nearest Windows-1252, and either may be empty: refusing that is left to report().
std::optional<data::Pharmacy> pharmacyDialog(QWidget* parent) {
    QDialog dialog(parent);
    dialog.setWindowTitle(qs("Dados da farm\xE1" "cia para o relat\xF3rio"));
    auto* name = new QLineEdit(&dialog);
    name->setMaxLength(60);
    auto* cnpj = new QLineEdit(&dialog);
    cnpj->setMaxLength(20);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* form = new QFormLayout(&dialog);
    form->addRow(new QLabel(qs("O relat\xF3rio traz o nome e o CNPJ da farm\xE1" "cia; eles ficam guardados para os "
                               "pr\xF3ximos."),
                            &dialog));
    form->addRow(qs("&Nome"), name);
    form->addRow(qs("&CNPJ"), cnpj);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return data::Pharmacy{text::toCp1252Nearest(name->text().trimmed()).bytes,
                          text::toCp1252Nearest(cnpj->text().trimmed()).bytes};
}

}  // namespace

QualificationPanel::QualificationPanel(QWidget* parent, fb::Connection& connection, widgets::MessageService& messages,
                                       const data::Date& today)
    : QDialog(parent), connection_(connection), messages_(messages), today_(today) {
    setObjectName("PainelQualificacao");
    setWindowTitle(qs("Qualifica\xE7\xE3o dos fornecedores"));
    FiltroSituacao = new QComboBox(this);
    FiltroSituacao->setObjectName("FiltroSituacao");
    FiltroSituacao->addItem(qs("Todas"));
    for (data::DocumentStatus status : kStatuses) FiltroSituacao->addItem(qs(data::statusName(status)));
    auto* filterCaption = new QLabel(qs("&Situa\xE7\xE3o:"), this);
    filterCaption->setBuddy(FiltroSituacao);
    Situacao = new QLabel(this);
    Situacao->setObjectName("Situacao");

    GradeQualificacao = new QTableWidget(0, static_cast<int>(data::kQualificationTitles.size()), this);
    GradeQualificacao->setObjectName("GradeQualificacao");
    GradeQualificacao->setAccessibleName(qs("Qualifica\xE7\xE3o dos fornecedores"));
    for (int c = 0; c < GradeQualificacao->columnCount(); ++c)
        GradeQualificacao->setHorizontalHeaderItem(c, new QTableWidgetItem(qs(data::kQualificationTitles[static_cast<std::size_t>(c)])));
    GradeQualificacao->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GradeQualificacao->setSelectionBehavior(QAbstractItemView::SelectRows);
    GradeQualificacao->setWordWrap(false);
    GradeQualificacao->verticalHeader()->hide();
    GradeQualificacao->verticalHeader()->setDefaultSectionSize(20);
    GradeQualificacao->horizontalHeader()->setStretchLastSection(true);
    // Widths of the first four columns; the last section stretches over the room that is left.
    const int widths[] = {50, 150, 180, 110};
    for (int c = 0; c < 4; ++c) GradeQualificacao->setColumnWidth(c, widths[c]);

    BotExportar = new QPushButton(qs("&Exportar"), this);
    BotExportar->setObjectName("BotExportar");
    BotExportar->setToolTip(qs("Grava a lista mostrada num arquivo para planilhas (CSV)"));
    BotRelatorio = new QPushButton(qs("&Relat\xF3rio"), this);
    BotRelatorio->setObjectName("BotRelatorio");
    BotRelatorio->setToolTip(qs("O relat\xF3rio para a vigil\xE2ncia sanit\xE1ria, em PDF"));
    BotFechar = new QPushButton(qs("&Fechar"), this);
    BotFechar->setObjectName("BotFechar");
    // Connected only after the combo box was filled: adding the first entry moves the current
    // index from -1 to 0, which would have run filter() before the grid existed.
    connect(FiltroSituacao, &QComboBox::currentIndexChanged, this, [this] { filter(); });
    connect(BotExportar, &QPushButton::clicked, this, &QualificationPanel::exportList);
    connect(BotRelatorio, &QPushButton::clicked, this, &QualificationPanel::report);
    connect(BotFechar, &QPushButton::clicked, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(filterCaption);
    top->addWidget(FiltroSituacao);
    top->addWidget(Situacao, 1);
    top->addWidget(BotExportar);
    top->addWidget(BotRelatorio);
    top->addWidget(BotFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(GradeQualificacao);
    resize(760, 480);

    // The default questions. getSaveFileName gives an empty text when the user cancels, which
    // exportList() and report() take as giving up.
    chooseExportFile = [this] {
        return QFileDialog::getSaveFileName(this, qs("Exportar qualifica\xE7\xE3o"), "qualificacao.csv",
                                            "Planilha CSV (*.csv)");
    };
    chooseReportFile = [this] {
        return QFileDialog::getSaveFileName(this, qs("Relat\xF3rio de qualifica\xE7\xE3o"), "qualificacao.pdf",
                                            "PDF (*.pdf)");
    };
    askPharmacy = [this] { return pharmacyDialog(this); };

    // A failed read is reported but does not keep the dialog from opening: suppliers_ stays empty
    // and the count reads "0 de 0".
    try {
        suppliers_ = data::qualificationList(connection_, today_);
    } catch (const std::exception& error) {
        messages_.errorReport(error);
    }
    filter();
}

// Rebuilds shown_ and then the grid, keeping the order of suppliers_. The pointers stay valid
// because suppliers_ does not change once the constructor has filled it; code that reads the list
// again must call filter() right after.
void QualificationPanel::filter() {
    const int chosen = FiltroSituacao->currentIndex();
    shown_.clear();
    // Index 0 is "Todas" and -1 is no entry at all; both let every supplier through. Index 2
    // compares with kStatuses[1], Expired.
    for (const data::QualifiedSupplier& s : suppliers_)
        if (chosen <= 0 || s.worst.status == kStatuses[chosen - 1]) shown_.push_back(&s);
    // The rows must exist before setItem can fill them. An item put into a filled cell replaces
    // and deletes the one before, so nothing of the earlier filter stays in the rows that remain.
    GradeQualificacao->setRowCount(static_cast<int>(shown_.size()));
    for (int r = 0; r < static_cast<int>(shown_.size()); ++r) {
        const auto cells = data::qualificationCells(*shown_[static_cast<std::size_t>(r)]);
        for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
            auto* item = new QTableWidgetItem(qs(cells[static_cast<std::size_t>(c)]));
            // The fifth column's text can be longer than its cell, and the rows do not wrap, so
            // the tool tip gives it whole.
            if (c == 4) item->setToolTip(item->text());
            GradeQualificacao->setItem(r, c, item);
        }
    }
    Situacao->setText(qs(std::to_string(shown_.size()) + " de " + std::to_string(suppliers_.size()) +
                         " fornecedores, os de pior situa\xE7\xE3o primeiro."));
}

void QualificationPanel::exportList() {
    const QString file = chooseExportFile();
    if (file.isEmpty()) return;
    // The rows are written inside the callback, from shown_ as it stands at that moment. Success
    // is announced only after the result was compared with WholeFile::written.
    const WholeFile written = writeWholeFile(exportPath(file), [this](std::ostream& out) {
        writeCsvRow(out, data::kQualificationTitles);
        for (const data::QualifiedSupplier* s : shown_) writeCsvRow(out, data::qualificationCells(*s));
    });
    if (written != WholeFile::written) {
        messages_.errorReport(exportNotWritten(file, written));
        return;
    }
    messages_.plain(std::to_string(shown_.size()) + " fornecedores exportados para " + exportPathShown(file) + ".");
}

// Settles the pharmacy before asking for a file, so a database error or a cancelled question ends
// the report early. Giving up at the file dialog comes after setPharmacy was called and does not
// take that back.
void QualificationPanel::report() {
    std::optional<data::Pharmacy> pharmacy;
    try {
        pharmacy = data::pharmacy(connection_);
        if (!pharmacy) {
            pharmacy = askPharmacy();
            if (!pharmacy) return;
            // Once data::pharmacy finds a pharmacy the question is not asked again, so half-filled
            // data must not reach setPharmacy. Text of blanks alone counts as empty too, because
            // the default dialog trims it.
            if (pharmacy->name.empty() || pharmacy->cnpj.empty()) {
                messages_.plain("O relat\xF3rio precisa do nome e do CNPJ da farm\xE1" "cia. Nada foi gravado; "
                                "pressione \"Relat\xF3rio\" outra vez e preencha os dois.");
                return;
            }
            data::setPharmacy(connection_, *pharmacy);
        }
    } catch (const std::exception& error) {
        messages_.errorReport(error);
        return;
    }
    const QString file = chooseReportFile();
    if (file.isEmpty()) return;
    // The report takes the suppliers themselves, not pointers, so the filtered ones are copied in
    // the grid's order.
    std::vector<data::QualifiedSupplier> shown;
    shown.reserve(shown_.size());
    for (const data::QualifiedSupplier* s : shown_) shown.push_back(*s);
    if (!writeQualificationReport(file, *pharmacy, today_, shown)) {
        messages_.errorReport(exportNotWritten(file));
        return;
    }
    messages_.plain("Relat\xF3rio de " + std::to_string(shown.size()) + " fornecedores gravado em " +
                    exportPathShown(file) + ".");
}

}  // namespace quivanel::window
