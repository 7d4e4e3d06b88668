/*
 * Lays out the supplier form by code: one table row for each edit drives its creation, its place,
 * its label, its tab order and the form member that points to it. The column name is left on the
 * edit as a dynamic property, which the form's bindData reads later, so building needs no data
 * module. editingPanelEdits walks the same table, which keeps its list in step with the tab order.
 * The buttons are made before the loop and joined to the tab order after it, and the exit handlers
 * come last because they need the edits.
 */
#include "app/editing_panel.h"

#include "app/form_formulas.h"
#include "platform/text/cp1252.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/db_text.h"
#include "platform/widgets/fonts.h"
#include "window/field_entry.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace quivanel::app {
namespace {

// Captions with accents are written as Windows-1252 bytes, such as \xE7; handed to QString
// directly they would be read as UTF-8 and come out garbled.
QString qs(const char* cp1252) { return text::fromCp1252(cp1252); }

// The pointer to member says which field of the form receives the edit, so one loop can fill
// fields of different names. Places and widths are pixels within the panel.
struct EditPlace {
    widgets::DBEdit* TFormFormulas::*member;
    const char* name;
    const char* column;
    const char* label;  // Windows-1252
    int left, top, width;
    int maxChars;  // 0: the column's capacity
};

// In tab order.
const EditPlace kEdits[] = {
    {&TFormFormulas::EditFormula, "EditFormula", "NOME", "&Fornecedor", 32, 97, 356, 40},
    {&TFormFormulas::DBEdit1, "DBEdit1", "NOMEFANTASIA", "Nome Fantasia", 32, 155, 355, 35},
    {&TFormFormulas::DBEdit3, "DBEdit3", "ENDERECO", "Endere\xE7o", 32, 213, 354, 0},
    {&TFormFormulas::DBEdit4, "DBEdit4", "COMPLEMENTO", "Bairro", 32, 271, 353, 0},
    {&TFormFormulas::DBEdit5, "DBEdit5", "CEP", "CEP", 414, 271, 138, 0},
    {&TFormFormulas::DBEdit6, "DBEdit6", "CIDADE", "Cidade", 32, 329, 352, 0},
    {&TFormFormulas::DBEdit7, "DBEdit7", "ESTADO", "Estado", 414, 329, 40, 0},
    {&TFormFormulas::DBEdit8, "DBEdit8", "TEL", "Tel", 32, 387, 256, 0},
    {&TFormFormulas::DBEdit9, "DBEdit9", "FAX", "Fax", 414, 387, 214, 0},
    {&TFormFormulas::DBEdit10, "DBEdit10", "E_MAIL", "E-Mail", 32, 445, 355, 0},
    {&TFormFormulas::DBEdit11, "DBEdit11", "SITE", "Site", 414, 445, 333, 0},
    {&TFormFormulas::DBEdit12, "DBEdit12", "CNPJ", "CNPJ", 32, 503, 185, 0},
    {&TFormFormulas::DBEdit13, "DBEdit13", "IE", "I.E", 229, 503, 159, 0},
    {&TFormFormulas::DBEdit14, "DBEdit14", "IM", "I.M", 415, 503, 138, 0},
    {&TFormFormulas::DBEdit15, "DBEdit15", "PRAZO_PAGAMENTO", "Prazo_Pagamento", 581, 503, 115, 0},
};

QLabel* label(QWidget* parent, const QString& text, int left, int top, const QColor& color, int height) {
    auto* l = new QLabel(text, parent);
    l->setFont(widgets::vclFont("MS Sans Serif", height));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    l->move(left, top);
    // Comes after setFont, as the size is measured from the font; the place of the code display is
    // later derived from this geometry.
    l->adjustSize();
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const char* caption, QRect geometry, const QColor& color,
                    bool bold, QStyle::StandardPixmap glyph, bool tabStop) {
    auto* b = new QPushButton(qs(caption), parent);
    b->setObjectName(name);
    b->setGeometry(geometry);
    b->setFont(widgets::vclFont("MS Sans Serif", 13, bold));
    QPalette p = b->palette();
    // Disabled, the caption is the style's grey: a coloured one would look enabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) p.setColor(group, QPalette::ButtonText, color);
    b->setPalette(p);
    // SP_CustomBase serves as the mark for a button without an icon.
    if (glyph != QStyle::SP_CustomBase) b->setIcon(b->style()->standardIcon(glyph));
    // Buttons without a tab stop still take the focus when clicked, as on the suite's other windows.
    b->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    return b;
}

}  // namespace

// PainelDeFormulas must exist already. The widgets become its children, so it owns them and the
// form's members are plain pointers to them.
void buildEditingPanel(TFormFormulas& form) {
    QFrame* panel = form.PainelDeFormulas;
    const QColor navy(0, 0, 128), grey(128, 128, 128);

    // Made first, so that it lies lowest among the panel's children; the controls made after it
    // are drawn over it and receive the mouse.
    auto* frame = new QFrame(panel);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    frame->setGeometry(8, 66, 764, 485);

    form.DBNavigator4 = new widgets::DBNavigator(panel);
    form.DBNavigator4->setObjectName("DBNavigator4");
    form.DBNavigator4->setGeometry(9, 7, 280, 45);
    form.DBNavigator4->setAccessibleName(qs("Navegador de fornecedores"));

    form.BotPesquisa = button(panel, "BotPesquisa", "&Pesquisa", {293, 7, 122, 45}, navy, true, QStyle::SP_FileDialogContentsView, false);
    form.BitBtn3 = button(panel, "BitBtn3", "&Tabela", {418, 7, 123, 45}, QColor(0, 128, 0), true, QStyle::SP_FileDialogDetailedView, false);
    form.BitBtn2 = button(panel, "BitBtn2", "Formatar Nomes", {544, 7, 133, 45}, QColor(128, 0, 0), false, QStyle::SP_CustomBase, true);
    form.BitBtn2->setToolTip(qs("Formata os nomes de todos os fornecedores"));
    form.BotDuplicados = button(panel, "BotDuplicados", "Duplicados", {544, 78, 133, 45}, QColor(128, 0, 0), false, QStyle::SP_CustomBase, true);
    form.BotDuplicados->setToolTip(qs("Procura fornecedores com o mesmo CNPJ ou o mesmo nome fantasia e junta-os"));
    // The form is the context object, so the connection goes with it and the captured reference is
    // not used after its end.
    QObject::connect(form.BotDuplicados, &QPushButton::clicked, &form, [&form] { form.BotDuplicadosClick(); });
    // Beside "Duplicados", over the free part of the frame right of the corporate name.
    form.BotImportarNFe = button(panel, "BotImportarNFe", "Importar NF-e", {408, 78, 133, 45}, QColor(128, 0, 0), false, QStyle::SP_CustomBase, true);
    form.BotImportarNFe->setToolTip(qs("Cadastra um fornecedor, ou atualiza o seu cadastro, com os dados do emitente do XML da nota fiscal eletr\xF4nica"));
    QObject::connect(form.BotImportarNFe, &QPushButton::clicked, &form, [&form] { form.BotImportarNFeClick(); });
    // Beside "Duplicados", under "&Sair", clear of the notice of "Formatar Nomes" beneath.
    form.BotHistorico = button(panel, "BotHistorico", "Hist\xF3rico", {680, 78, 88, 45}, QColor(128, 0, 0), false, QStyle::SP_CustomBase, true);
    QObject::connect(form.BotHistorico, &QPushButton::clicked, &form, [&form] { form.BotHistoricoClick(); });
    form.BotSairFormulas = button(panel, "BotSairFormulas", "&Sair", {680, 7, 91, 45}, QColor(255, 0, 0), true, QStyle::SP_DialogCloseButton, false);

    QWidget* previous = nullptr;
    for (const EditPlace& place : kEdits) {
        auto* edit = new widgets::DBEdit(panel);
        edit->setObjectName(place.name);
        edit->setGeometry(place.left, place.top, place.width, 24);
        edit->setFont(widgets::vclFont("MS Sans Serif", 13));
        // bindData reads this property back to choose the column, so a row's column name is
        // written just once, in the table.
        edit->setProperty("column", place.column);
        if (place.maxChars) edit->setMaxChars(place.maxChars);
        form.*place.member = edit;
        // The label sits 2 pixels in and 20 above its edit: for EditFormula at 32, 97 it goes to
        // 34, 77.
        QLabel* caption = label(panel, qs(place.label), place.left + 2, place.top - 20, navy, 13);
        // The buddy makes the label's mnemonic work: with "&Fornecedor", Alt+F moves the focus to
        // EditFormula.
        caption->setBuddy(edit);
        window::EnterMovesOn::install(edit);
        if (previous) QWidget::setTabOrder(previous, edit);
        previous = edit;
    }
    // After the loop `previous` is the last row's edit, DBEdit15, so tabbing goes on from it to
    // the four buttons made with a tab stop.
    QWidget::setTabOrder(previous, form.BitBtn2);
    QWidget::setTabOrder(form.BitBtn2, form.BotDuplicados);
    QWidget::setTabOrder(form.BotDuplicados, form.BotImportarNFe);
    QWidget::setTabOrder(form.BotImportarNFe, form.BotHistorico);
    form.DBEdit12->setCnpjMask();

    // The literal is split because the d of "digo" is a hex digit and would be taken into the \xF3
    // escape.
    QLabel* codeCaption = label(panel, qs("( C\xF3" "digo"), 123, 79, grey, 11);
    // Where the system's font is wider than the suite's, the code moves right so as not to overlap.
    const int codeLeft = std::max(166, codeCaption->geometry().right() + 4);
    // With a caption 35 pixels wide, right() is 157 and the code stays at 166; with one 50 wide,
    // right() is 172 and the code moves to 176.
    form.CodigoText = new widgets::DBText(panel);
    form.CodigoText->setObjectName("CodigoText");
    form.CodigoText->setFont(widgets::vclFont("MS Sans Serif", 11));
    form.CodigoText->setGeometry(codeLeft, 79, 30, 14);
    form.CodigoText->setAccessibleDescription(qs("C\xF3" "digo do fornecedor"));  // its name is the code itself
    QPalette p = form.CodigoText->palette();
    p.setColor(QPalette::WindowText, grey);
    form.CodigoText->setPalette(p);
    // Placed from codeLeft, not from a fixed column, so the bracket moves along with the code.
    label(panel, ")", codeLeft + 29, 79, grey, 11);

    window::caseColumnOnExit(form.DBEdit10, window::ColumnCase::Lower);
    window::caseColumnOnExit(form.DBEdit11, window::ColumnCase::Lower);
    window::caseColumnOnExit(form.DBEdit7, window::ColumnCase::Upper);
    window::formatNameOnExit(form.DBEdit6);
}

// Valid only after buildEditingPanel, which fills the members read here. The pointers stay owned
// by the panel.
std::vector<widgets::DBEdit*> editingPanelEdits(const TFormFormulas& form) {
    std::vector<widgets::DBEdit*> edits;
    for (const EditPlace& place : kEdits) edits.push_back(form.*place.member);
    return edits;
}

}  // namespace quivanel::app
