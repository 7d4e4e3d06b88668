#pragma once
// "Importar NF-e": a supplier from the XML of its electronic invoice. The issuer's CNPJ is
// looked for in the register as the CNPJ check compares CNPJs. A supplier of the register becomes
// current and a dialog lists where the invoice differs, each ticked but the trade name; accepting
// puts the ticked values into the record in editing. An unknown CNPJ starts an insert (a new
// code as usual) with the invoice's values filled in. Either way the user stores or cancels as
// for any edit, so every check and the trade-name propagation apply. Several invoices chosen
// together are listed and taken one by one.
#include "window/nfe_file_list.h"
#include "window/nfe_supplier_dialog.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QWidget;

namespace quivanel::ds {
class ClientDataSet;
}

namespace quivanel::window {

class NfeImport : public QObject {
    Q_OBJECT
public:
    NfeImport(QWidget* window, ds::ClientDataSet& suppliers);

    // Asks for the invoices: the file dialog for *.xml in the folder chosen last, unless
    // replaced (tests answer it themselves). Empty when the user gives up.
    std::function<QStringList()> chooseFiles;
    // Shows a supplier's dialog and answers whether the user accepted: exec() unless replaced.
    std::function<bool(NfeSupplierDialog&)> runDialog;

    // The button: choose, read, then one invoice at once or the list of several.
    void importar();
    // One invoice already read; true when its values went into the record.
    bool take(const QString& file, const NfeIssuer& issuer);

    NfeFileList* list() const { return list_; }

private:
    // The codes of the register's suppliers with the issuer's CNPJ, in the register's order.
    std::vector<std::string> suppliersWithCnpj(const std::string& cnpj);
    std::string status(const NfeIssuer& issuer);
    bool takeKnown(const QString& file, const std::vector<std::string>& codes, const std::vector<NfeColumn>& columns);
    bool takeNew(const QString& file, const NfeIssuer& issuer, const std::vector<NfeColumn>& columns);
    void fill(const std::vector<NfeColumn>& ticked);

    QWidget* window_;
    ds::ClientDataSet& suppliers_;
    QPointer<NfeFileList> list_;
};

// The folder the file dialog opens in: the one an invoice was chosen from last (kept in the
// user's application-data folder), the home folder at first.
QString lastNfeFolder();
void rememberNfeFolder(const QString& folder);

}  // namespace quivanel::window
