/*
 * Shows one document in a dialog and turns the typed text back into a document. Stored text is
 * Windows-1252: it reaches the widgets through qs and returns through cp. accept fills a copy and
 * replaces document_ only after both dates pass, so until then document() still gives what the
 * constructor received. Storing the result is the caller's task.
 */
#include "window/document_form.h"

#include "platform/text/cp1252.h"
#include "platform/text/cp1252_nearest.h"
#include "platform/widgets/message_service.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace quivanel::window {
namespace {

QString qs(const std::string& cp1252) { return text::fromCp1252(cp1252); }
// Typed text into Windows-1252, a character without a code as its plain letter.
std::string cp(const QString& text) { return text::toCp1252Nearest(text).bytes; }

// A missing date becomes an empty field, which accept reads back as no date.
QString typed(const std::optional<data::Date>& date) {
    return date ? qs(data::brazilianDate(*date)) : QString();
}

}  // namespace

DocumentForm::DocumentForm(QWidget* parent, widgets::MessageService& messages, const data::SupplierDocument& document)
    : QDialog(parent), messages_(messages), document_(document) {
    setObjectName("FormDocumento");
    setWindowTitle(qs(document.id ? "Alterar documento" : "Incluir documento"));
    auto* form = new QFormLayout;
    Tipo = new QComboBox(this);
    Tipo->setObjectName("Tipo");
    for (const char* type : data::kDocumentTypes) Tipo->addItem(qs(type));
    Tipo->setEditable(false);
    if (!document.type.empty()) {
        // The box is not editable, so setCurrentText can only pick an item that exists. Without
        // this one the first type would stay selected and replace the document's own on saving.
        if (Tipo->findText(qs(document.type)) < 0) Tipo->addItem(qs(document.type));  // a type another program wrote
        Tipo->setCurrentText(qs(document.type));
    }
    auto line = [this](const char* name, const QString& text, int length) {
        auto* edit = new QLineEdit(text, this);
        edit->setObjectName(name);
        edit->setMaxLength(length);
        return edit;
    };
    Numero = line("Numero", qs(document.number), 40);
    // Ten characters are exactly dd/mm/aaaa, as in 03/11/2026.
    Emissao = line("Emissao", typed(document.issued), 10);
    Validade = line("Validade", typed(document.expiry), 10);
    Observacao = line("Observacao", qs(document.note), 200);
    Emissao->setPlaceholderText("dd/mm/aaaa");
    Validade->setPlaceholderText(qs("dd/mm/aaaa (vazio: sem validade)"));
    form->addRow(qs("&Tipo"), Tipo);
    form->addRow(qs("&N\xFAmero"), Numero);
    form->addRow(qs("&Emiss\xE3o"), Emissao);
    form->addRow(qs("&Validade"), Validade);
    form->addRow(qs("&Observa\xE7\xE3o"), Observacao);

    BotGravar = new QPushButton(qs("&Gravar"), this);
    BotGravar->setObjectName("BotGravar");
    BotGravar->setDefault(true);
    BotCancelar = new QPushButton(qs("&Cancelar"), this);
    BotCancelar->setObjectName("BotCancelar");
    connect(BotGravar, &QPushButton::clicked, this, &DocumentForm::accept);
    connect(BotCancelar, &QPushButton::clicked, this, &DocumentForm::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BotGravar);
    buttons->addWidget(BotCancelar);
    form->addRow(buttons);
    setLayout(form);
    setMinimumWidth(460);
}

void DocumentForm::accept() {
    // Each date as typed: empty is no date, anything else must be a day that exists.
    struct Typed {
        QLineEdit* edit;
        const char* name;
        std::optional<data::Date>* into;
    };
    // Starting from a copy keeps what the form does not show, such as the id, the supplier code
    // and the file name.
    data::SupplierDocument typedDocument = document_;
    // The pointers lead into typedDocument, so the loop writes its fields directly; it must not be
    // moved from before the loop ends.
    const Typed dates[] = {{Emissao, "de emiss\xE3o", &typedDocument.issued},
                           {Validade, "de validade", &typedDocument.expiry}};
    for (const Typed& date : dates) {
        const std::string text = cp(date.edit->text().trimmed());
        // Clears the old date first, so that emptying a field really removes it.
        date.into->reset();
        if (text.empty()) continue;
        *date.into = data::parseBrazilianDate(text);
        // Returning before QDialog::accept keeps the form open. Emissao comes first, so with two
        // bad dates only that one is reported, and the other on the next try.
        if (!*date.into) {
            messages_.plain(std::string("A data ") + date.name + " \"" + text +
                            "\" n\xE3o existe. Digite-a como dd/mm/aaaa (por exemplo 03/11/2026); nada foi gravado.");
            date.edit->setFocus(Qt::OtherFocusReason);
            date.edit->selectAll();
            return;
        }
    }
    typedDocument.type = cp(Tipo->currentText());
    typedDocument.number = cp(Numero->text().trimmed());
    typedDocument.note = cp(Observacao->text().trimmed());
    document_ = std::move(typedDocument);
    QDialog::accept();
}

}  // namespace quivanel::window
