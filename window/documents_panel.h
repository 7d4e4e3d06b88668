#pragma once
// The documents of one supplier: the list (type, number, issue, expiry, status, file), adding,
// changing and removing a document (each asked first and stored in a transaction of its own),
// attaching a scanned file and opening it with the desktop's viewer, and the site's list of
// required types.
#include "data/qualification_documents.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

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

class DocumentsPanel : public QDialog {
    Q_OBJECT
public:
    DocumentsPanel(QWidget* parent, fb::Connection& connection, widgets::MessageService& messages,
                   const std::string& code, const std::string& nomeFantasia, const data::Date& today);

    QLabel* Titulo;
    QTableWidget* GradeDocumentos;
    QPushButton *BotIncluir, *BotAlterar, *BotExcluir, *BotAnexar, *BotAbrir, *BotExigidos, *BotFechar;

    const std::vector<data::SupplierDocument>& documents() const { return documents_; }

    // What asks the user and the desktop; replaced by tests. The document form, run on a document:
    // false when cancelled. The file to attach (empty: none chosen). The viewer of a copied file.
    std::function<bool(data::SupplierDocument&)> editDocument;
    std::function<QString()> chooseFile;
    std::function<bool(const QString&)> openFile;
    std::function<bool(std::vector<std::string>&)> editRequiredTypes;

    void incluir();
    void alterar();
    void excluir();
    void anexar();
    void abrir();
    void exigidos();

private:
    void reload();
    const data::SupplierDocument* selected() const;
    // Runs a write; its error is told and the list read again either way.
    void write(const std::function<void()>& store);

    fb::Connection& connection_;
    widgets::MessageService& messages_;
    std::string code_;
    data::Date today_;
    std::vector<data::SupplierDocument> documents_;
    std::vector<std::string> required_;
};

}  // namespace quivanel::window
