/*
 * Turns chosen invoice files into a supplier record being edited or inserted, without storing it.
 * importar() reads the files and passes a single readable invoice straight to take(), or gives
 * several to a list that calls take() for each one the user picks. take() refreshes the register,
 * looks up the issuer's CNPJ and branches to takeKnown() or takeNew(); both ask through runDialog
 * before they touch the record, then write the ticked columns with fill(). The shared state is the
 * suppliers_ data set, its current row and its editing state, which is why take() refuses to start
 * during an edit.
 */
#include "window/nfe_import.h"

#include "platform/dataset/client_data_set.h"
#include "platform/text/cp1252.h"
#include "platform/widgets/message_service.h"
#include "platform/widgets/reporting_application.h"
#include "window/nfe_reader.h"
#include "window/rules/duplicate_rules.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>

namespace quivanel::window {
namespace {

QString qs(const std::string& cp1252) { return text::fromCp1252(cp1252); }

constexpr const char* kTitle = "Importar NF-e";

// Empty when the platform names no writable data folder; both callers test for that, and the
// folder is then simply not remembered.
QString settingsFile() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return folder.isEmpty() ? QString() : folder + "/fornecedores.ini";
}

}  // namespace

QString lastNfeFolder() {
    const QString file = settingsFile();
    const QString folder = file.isEmpty() ? QString() : QSettings(file, QSettings::IniFormat).value("NFe/pasta").toString();
    // A remembered folder may have been deleted or sit on a drive no longer connected, so it
    // counts only while it exists.
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QDir::homePath();
}

void rememberNfeFolder(const QString& folder) {
    const QString file = settingsFile();
    if (file.isEmpty() || !QDir().mkpath(QFileInfo(file).path())) return;  // then the home folder, next time
    QSettings(file, QSettings::IniFormat).setValue("NFe/pasta", folder);
}

NfeImport::NfeImport(QWidget* window, ds::ClientDataSet& suppliers)
    : QObject(window), window_(window), suppliers_(suppliers) {
    // Both steps that wait for the user are plain function members filled in here, so they can be
    // replaced after construction without changing the import itself.
    chooseFiles = [this] {
        QFileDialog dialog(window_, qs(kTitle), lastNfeFolder(), qs("Notas fiscais eletr\xF4nicas (*.xml *.XML)"));
        // Qt's own dialog, in Portuguese as the rest of the program, on every desktop.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        if (dialog.exec() != QDialog::Accepted) return QStringList();
        // The folder is remembered only on acceptance; giving up leaves the earlier one in place.
        rememberNfeFolder(dialog.directory().absolutePath());
        return dialog.selectedFiles();
    };
    runDialog = [](NfeSupplierDialog& dialog) { return dialog.exec() == QDialog::Accepted; };
}

void NfeImport::importar() {
    if (!suppliers_.active()) return;
    const QStringList files = chooseFiles();
    std::vector<NfeFile> read;
    for (const QString& file : files) {
        NfeReading reading = readNfe(file);
        // A reading holds either an issuer or a problem. A bad file costs one warning and the
        // remaining files are still read.
        if (reading.issuer) read.push_back({file, std::move(*reading.issuer)});
        else widgets::messages().warning(kTitle, reading.problem);
    }
    // This comes before the old list is closed, so giving up the file dialog, or choosing only
    // unreadable files, leaves that list open.
    if (read.empty()) return;
    if (list_) list_->close();  // a new choice replaces the list of the last one
    // Only readable invoices count: of three files with two refused, the third is taken at once
    // without a list.
    if (read.size() == 1) {
        take(read[0].file, read[0].issuer);
        return;
    }
    // The list belongs to the window and deletes itself on closing. list_ is a QPointer, so it
    // turns null then and the test above does not meet a dangling pointer.
    list_ = new NfeFileList(
        window_, std::move(read), [this](const NfeIssuer& issuer) { return status(issuer); },
        [this](const NfeFile& f) { return take(f.file, f.issuer); });
    list_->setAttribute(Qt::WA_DeleteOnClose);
    list_->adjustSize();
    // Below the window where the screen has room, so that the edits it fills stay in sight.
    const QRect window = window_->window()->frameGeometry();
    // With the window's bottom at 700, a list 300 high and the available area ending at 1040, 1000
    // is less than 1040 and the list moves to 701. With a list 400 high the test fails and its
    // position is left alone.
    if (const QScreen* screen = window_->screen();
        screen && window.bottom() + list_->height() < screen->availableGeometry().bottom())
        list_->move(window.left(), window.bottom() + 1);
    list_->show();
}

bool NfeImport::take(const QString& file, const NfeIssuer& issuer) {
    // Checked before refresh() and before any row is located, so the supplier the user has not
    // stored yet stays current and untouched.
    if (suppliers_.editing()) {
        widgets::messages().warning(kTitle, "O fornecedor em edi\xE7\xE3o ainda n\xE3o foi gravado. Grave-o ou "
                                            "cancele-o antes de importar uma NF-e.");
        return false;
    }
    // The whole attempt lies inside the try, dialogs and filling included. An error is reported
    // here and answered with false, so the list does not mark the invoice as imported.
    try {
        suppliers_.refresh();  // a supplier another workstation stored meanwhile is found too
        const std::vector<NfeColumn> columns = supplierColumnsFromIssuer(issuer);
        const std::vector<std::string> codes = suppliersWithCnpj(issuer.cnpj.text);
        return codes.empty() ? takeNew(file, issuer, columns) : takeKnown(file, codes, columns);
    } catch (const std::exception& error) {
        widgets::reportError(error);
        return false;
    }
}

std::vector<std::string> NfeImport::suppliersWithCnpj(const std::string& cnpj) {
    std::vector<std::string> codes;
    const std::string key = cnpjKey(cnpj);
    const auto code = suppliers_.fieldIndex("CODIGO"), stored = suppliers_.fieldIndex("CNPJ");
    // An empty key has to stop here: compared below, it would match every supplier whose own CNPJ
    // gives an empty key.
    if (key.empty() || !code || !stored) return codes;
    // A supplier being inserted is not in the register yet.
    const auto inserting = suppliers_.state() == ds::DataSetState::Insert ? suppliers_.recNo() : std::nullopt;
    for (std::size_t i = 0; i < suppliers_.rows().size(); ++i) {
        const ds::Row& row = suppliers_.rows()[i];
        // Outside an insert, inserting holds no value and differs from every index, so no row is
        // skipped. Both CNPJs go through cnpjKey(), so they are compared in the same form.
        if (i != inserting && cnpjKey(ds::displayText(row[*stored])) == key) codes.push_back(ds::displayText(row[*code]));
    }
    return codes;
}

std::string NfeImport::status(const NfeIssuer& issuer) {
    const std::vector<std::string> codes = suppliersWithCnpj(issuer.cnpj.text);
    if (codes.empty()) return "novo";
    // codes is not empty here, which means suppliersWithCnpj() found the CODIGO field, so code can
    // be dereferenced.
    const auto code = suppliers_.fieldIndex("CODIGO"), name = suppliers_.fieldIndex("NOMEFANTASIA");
    for (const ds::Row& row : suppliers_.rows())
        if (ds::displayText(row[*code]) == codes.front()) return codes.front() + " - " + ds::displayText(row[*name]);
    return codes.front();
}

bool NfeImport::takeKnown(const QString& file, const std::vector<std::string>& codes,
                          const std::vector<NfeColumn>& columns) {
    // The first match becomes the current row. The field reads below, and later edit() and fill(),
    // all work on that row; further matches are only named in a notice.
    suppliers_.locateKey(codes.front());
    const std::string named = codes.front() + " - " + suppliers_.fieldByName("NOMEFANTASIA").asString();
    const std::vector<NfeDifference> differences =
        supplierDifferences(columns, [this](const std::string& column) { return suppliers_.fieldByName(column).asString(); });
    std::vector<NfeDialogRow> rows;
    std::vector<NfeColumn> shown;
    for (const NfeDifference& d : differences) {
        rows.push_back({d.invoice, d.registered, d.tickedByDefault});
        // The notices are drawn from the columns that differ, so none is given about a value the
        // dialog does not show.
        shown.push_back(d.invoice);
    }
    std::vector<std::string> notices = importNotices(shown);
    for (const NfeDifference& d : differences)
        if (d.invoice.column == "NOMEFANTASIA")
            notices.push_back("Nome Fantasia, se marcado: o novo nome passa tamb\xE9m para NFISCAL, COMPRAS, ESTLOTE, "
                              "MOVEST e COMPEDID quando o fornecedor for gravado.");
    if (codes.size() > 1) {
        std::string others;
        // The first code is the supplier being updated and is left out: 0008, 0012 and 0031 give
        // "0012, 0031".
        for (std::size_t i = 1; i < codes.size(); ++i) others += (i > 1 ? ", " : "") + codes[i];
        notices.push_back("Outros fornecedores t\xEAm este CNPJ: " + others + ". Veja \"Duplicados\".");
    }
    const std::string shownFile = nfeFileShown(file);
    // Both must be empty to skip the dialog. Equal data with a second supplier on the same CNPJ
    // still opens it, with an empty table and the notice.
    if (rows.empty() && notices.empty()) {
        widgets::messages().plain("A NF-e do arquivo " + shownFile + " \xE9 do fornecedor " + named +
                                  ", e os dados da nota s\xE3o os mesmos do cadastro.");
        return false;
    }
    NfeSupplierDialog dialog(window_, true,
                             "A NF-e do arquivo " + shownFile + " \xE9 do fornecedor " + named + " (CNPJ " +
                                 shownCnpj(suppliers_.fieldByName("CNPJ").asString()) +
                                 "). Marque o que deve passar da nota para o cadastro; o fornecedor fica em "
                                 "edi\xE7\xE3o, para gravar ou cancelar como qualquer altera\xE7\xE3o.",
                             std::move(rows), notices, "Passar para o cadastro");
    if (!runDialog(dialog)) return false;
    const std::vector<NfeColumn> ticked = dialog.ticked();
    // Accepting with nothing ticked counts as not taken, so the supplier is not put into editing
    // for no change.
    if (ticked.empty()) return false;
    suppliers_.edit();
    fill(ticked);
    return true;
}

bool NfeImport::takeNew(const QString& file, const NfeIssuer& issuer, const std::vector<NfeColumn>& columns) {
    std::vector<NfeDialogRow> rows;
    // There is no registered value to compare with, so every column the invoice yields starts
    // ticked.
    for (const NfeColumn& c : columns) rows.push_back({c, std::nullopt, true});
    NfeSupplierDialog dialog(window_, false,
                             "O CNPJ " + shownCnpj(cnpjKey(issuer.cnpj.text)) + " da NF-e do arquivo " +
                                 nfeFileShown(file) +
                                 " n\xE3o est\xE1 cadastrado. Marque o que deve passar da nota para um fornecedor "
                                 "novo; ele fica em inclus\xE3o, para completar e gravar como qualquer fornecedor "
                                 "novo.",
                             std::move(rows), importNotices(columns), "Incluir fornecedor");
    if (!runDialog(dialog)) return false;
    // The insert starts only after acceptance, so declining leaves no half-made supplier behind.
    // Unlike takeKnown(), accepting with nothing ticked still starts it, and the user completes
    // the record by hand.
    suppliers_.insert();
    // The new code could not be given: the insert was withdrawn and the user told why.
    if (suppliers_.state() != ds::DataSetState::Insert) return false;
    fill(dialog.ticked());
    return true;
}

void NfeImport::fill(const std::vector<NfeColumn>& ticked) {
    // The data set must already be in editing or inserting: the callers see to that with edit() or
    // insert() just before.
    for (const NfeColumn& c : ticked) suppliers_.fieldByName(c.column).setAsString(c.value);
}

}  // namespace quivanel::window
