#pragma once
// The invoices chosen together, one row each: the file, the issuer's CNPJ and name, and the
// supplier of the register it belongs to or "novo". The list stays open beside the window while
// the user takes the invoices one by one, each stored (or cancelled) before the next.
#include "window/rules/nfe_supplier.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QPushButton;
class QTableWidget;

namespace quivanel::window {

struct NfeFile {
    QString file;
    NfeIssuer issuer;
    bool taken = false;
};

class NfeFileList : public QDialog {
    Q_OBJECT
public:
    // `status` gives the supplier of the register an issuer belongs to ("0008 - Aclimacao
    // Quimica") or "novo"; `take` imports one invoice and answers whether the user accepted it.
    NfeFileList(QWidget* parent, std::vector<NfeFile> files, std::function<std::string(const NfeIssuer&)> status,
                std::function<bool(const NfeFile&)> take);

    // The register may have changed (a supplier stored): each row's supplier again.
    void showStatus();
    const std::vector<NfeFile>& files() const { return files_; }

    QTableWidget* Notas;
    QPushButton *BotImportar, *BotFechar;

protected:
    bool event(QEvent* event) override;  // back in front: the statuses again

private:
    void takeCurrent();

    std::vector<NfeFile> files_;
    std::function<std::string(const NfeIssuer&)> status_;
    std::function<bool(const NfeFile&)> take_;
};

}  // namespace quivanel::window
