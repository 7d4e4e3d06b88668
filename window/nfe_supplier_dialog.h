#pragma once
// The dialog of an invoice's supplier: field by field the invoice's value (and, for a supplier of
// the register, the register's), each with a tick, and below them which values were cut or had
// letters replaced. Accepting gives the ticked values; nothing is written by the dialog itself.
#include "window/rules/nfe_supplier.h"

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace quivanel::window {

struct NfeDialogRow {
    NfeColumn invoice;
    std::optional<std::string> registered;  // none for a new supplier
    bool ticked = true;
};

class NfeSupplierDialog : public QDialog {
    Q_OBJECT
public:
    // Texts Windows-1252. With `known`, the rows show the register's value beside the invoice's.
    NfeSupplierDialog(QWidget* parent, bool known, const std::string& heading, std::vector<NfeDialogRow> rows,
                      const std::vector<std::string>& notices, const std::string& acceptCaption);

    // The invoice's columns whose tick is set, in the order shown.
    std::vector<NfeColumn> ticked() const;

    QLabel* Cabecalho;     // what the invoice is and what accepting does
    QTableWidget* Campos;  // the fields: tick and name, the register's value, the invoice's
    QLabel* Avisos;        // the cut and replaced values; hidden when there are none
    QPushButton *BotAceitar, *BotCancelar;

private:
    std::vector<NfeDialogRow> rows_;
};

}  // namespace quivanel::window
