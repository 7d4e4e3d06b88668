#pragma once
// "Qualifica\xE7\xE3o": every supplier with its status, the worst first, filtered by status, its
// export with the CSV rules, and the report for the health inspection as a PDF (the pharmacy's
// name and CNPJ asked the first time and kept in the register's tables).
#include "data/qualification_list.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace quivanel::fb {
class Connection;
}
namespace quivanel::widgets {
class MessageService;
}

namespace quivanel::window {

class QualificationPanel : public QDialog {
    Q_OBJECT
public:
    QualificationPanel(QWidget* parent, fb::Connection& connection, widgets::MessageService& messages,
                       const data::Date& today);

    QComboBox* FiltroSituacao;  // "Todas" or one status
    QLabel* Situacao;           // how many are shown
    QTableWidget* GradeQualificacao;
    QPushButton *BotExportar, *BotRelatorio, *BotFechar;

    // The suppliers shown, as filtered.
    const std::vector<const data::QualifiedSupplier*>& shown() const { return shown_; }

    // What asks the user; replaced by tests. The file of the export and of the report (empty: given
    // up), and the pharmacy's name and CNPJ (nothing: given up).
    std::function<QString()> chooseExportFile, chooseReportFile;
    std::function<std::optional<data::Pharmacy>()> askPharmacy;

    void filter();
    void exportList();
    void report();

private:
    fb::Connection& connection_;
    widgets::MessageService& messages_;
    data::Date today_;
    std::vector<data::QualifiedSupplier> suppliers_;
    std::vector<const data::QualifiedSupplier*> shown_;
};

}  // namespace quivanel::window
