#pragma once
// The table panel over the editing panel: every supplier in a read-only grid, and three buttons
// over the grid's titles that read the register again in trade-name, corporate-name or CNPJ
// order.
#include <QFrame>

#include <functional>
#include <string>

class QPushButton;

namespace quivanel::ds {
class DataSource;
}
namespace quivanel::widgets {
class DBGrid;
}

namespace quivanel::window {

// One order of the register: the column the rows are ordered by, which the search then looks up.
struct SupplierOrder {
    const char* orderingField;
    const char* caption;  // Windows-1252
    int left, width;      // of its button over the grid's title row
};
extern const SupplierOrder kSupplierOrders[3];  // trade name, corporate name, CNPJ

// The reading statement of an order.
std::string orderStatement(const SupplierOrder& order);

class TablePanel : public QFrame {
    Q_OBJECT
public:
    explicit TablePanel(QWidget* parent);

    void bind(ds::DataSource* source);

    widgets::DBGrid* DBGrid2;
    QPushButton *BitBtn4, *BitBtn5, *BitBtn6;  // the orders of kSupplierOrders
    QPushButton* BitBtn1;                      // "Voltar"
    QPushButton* BotExportar;                  // the list as a spreadsheet file

    // Asks the user where to write the export; empty when the user gives up. A file dialog unless
    // replaced (tests answer it themselves).
    std::function<QString()> chooseExportFile;

private:
    void exportList();

    // Closes the record set, dropping a record not yet stored, and opens it in the new order.
    void reorder(const SupplierOrder& order);

    ds::DataSource* source_ = nullptr;
};

}  // namespace quivanel::window
