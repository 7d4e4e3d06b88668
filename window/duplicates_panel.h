#pragma once
// The duplicates panel over the editing panel: the groups of suppliers that share a CNPJ or a
// trade name in a read-only grid, the merge of one supplier into another of its group, and the
// export of the list.
#include "window/duplicate_list.h"

#include <QFrame>

#include <functional>
#include <optional>
#include <string>

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace quivanel::ds {
class ClientDataSet;
}

namespace quivanel::window {

class DuplicatesPanel : public QFrame {
    Q_OBJECT
public:
    DuplicatesPanel(QWidget* parent, fb::Connection& connection, ds::ClientDataSet& suppliers);

    // Reads the register and shows its groups again, the supplier to keep still marked.
    void procuraDuplicados();

    QTableView* GradeDuplicados;
    QLabel* Situacao;                      // how many groups were found
    QPushButton *BotManter, *BotJuntar;    // "Manter este", "Juntar ao mantido"
    QPushButton *BotExportar, *BotVoltar;

    const DuplicateList& list() const { return list_; }
    const std::optional<std::string>& keptCode() const { return keptCode_; }

    // Asks the user where to write the export; empty when the user gives up. A file dialog unless
    // replaced (tests answer it themselves).
    std::function<QString()> chooseExportFile;

private:
    void fillGrid();
    const DuplicateEntry* currentEntry() const;
    const DuplicateEntry* keptEntry() const;
    void manter();
    void juntar();
    void exportList();

    fb::Connection& connection_;
    ds::ClientDataSet& suppliers_;
    QStandardItemModel* model_;
    DuplicateList list_;
    std::optional<std::string> keptCode_;
};

}  // namespace quivanel::window
