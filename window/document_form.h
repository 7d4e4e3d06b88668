#pragma once
// The form of one document of a supplier: its type, number, issue and expiry dates (dd/mm/aaaa,
// the expiry may stay empty) and a note. Accepting checks the dates: an impossible one gets one
// message and the form stays open with everything typed. It writes nothing itself.
#include "data/qualification_documents.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace quivanel::widgets {
class MessageService;
}

namespace quivanel::window {

class DocumentForm : public QDialog {
    Q_OBJECT
public:
    DocumentForm(QWidget* parent, widgets::MessageService& messages, const data::SupplierDocument& document);

    // The document as typed, once accepted.
    const data::SupplierDocument& document() const { return document_; }

    QComboBox* Tipo;
    QLineEdit *Numero, *Emissao, *Validade, *Observacao;
    QPushButton *BotGravar, *BotCancelar;

    void accept() override;

private:
    widgets::MessageService& messages_;
    data::SupplierDocument document_;
};

}  // namespace quivanel::window
