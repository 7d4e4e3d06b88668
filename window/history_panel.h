#pragma once
// The history panel over the editing panel: the changes of the current supplier, newest first,
// one row per changed column (when, who, from which workstation, the field, before and after);
// the history of deleted and merged suppliers found by their code or an old name; and its export.
// It only reads: nothing here writes the history.
#include "data/history_read.h"

#include <QFrame>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace quivanel::fb {
class Connection;
}

namespace quivanel::window {

class HistoryPanel : public QFrame {
    Q_OBJECT
public:
    HistoryPanel(QWidget* parent, fb::Connection& connection);

    // Shows the history of the supplier `code` (`nomeFantasia` names it in the title).
    void mostraFornecedor(const std::string& code, const std::string& nomeFantasia);
    // Shows the history of every supplier found by the code or the part of a name in EditProcura.
    void procura();

    QLabel* Titulo;
    QLabel* Situacao;        // how many changes are shown
    QLineEdit* EditProcura;  // a code or part of a corporate or trade name
    QPushButton* BotProcurar;
    QTableView* GradeHistorico;
    QPushButton *BotExportar, *BotVoltar;

    const std::vector<data::HistoryRow>& rows() const { return rows_; }
    // The supplier whose history is shown; empty while a search's is.
    const std::string& shownCode() const { return shownCode_; }

    // Asks the user where to write the export; empty when the user gives up. A file dialog unless
    // replaced (tests answer it themselves).
    std::function<QString()> chooseExportFile;

private:
    void fill(std::vector<data::HistoryRow> rows, const std::string& title);
    void exportList();

    fb::Connection& connection_;
    QStandardItemModel* model_;
    std::vector<data::HistoryRow> rows_;
    std::string shownCode_;
};

}  // namespace quivanel::window
