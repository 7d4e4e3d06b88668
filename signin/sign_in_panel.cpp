/*
 * Builds the sign-in panel as a tree of Qt widgets at fixed pixel places and hands back pointers
 * to the parts the window works with. The window owns the panel and the panel its children, so the
 * returned struct owns nothing and its pointers last only as long as the panel. No signal is
 * connected here and the panel starts hidden: the caller shows it and wires the buttons.
 */
#include "signin/sign_in_panel.h"

#include "platform/text/cp1252.h"
#include "platform/widgets/colors.h"
#include "platform/widgets/entry_validator.h"
#include "platform/widgets/fonts.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quivanel::signin {
namespace {

QLabel* caption(QWidget* parent, const QString& text, int left, int top) {
    auto* l = new QLabel(text, parent);
    l->setFont(widgets::vclFont("Arial", 13, true));
    l->move(left, top);
    // Only now, since the size depends on the font and text set above.
    l->adjustSize();
    return l;
}

QLineEdit* field(QWidget* parent, const char* name, QRect geometry) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setGeometry(geometry);
    e->setFont(widgets::vclFont("Arial", 13, true));
    // Only what Windows-1252 can hold: the name and password are compared as the suite stores them.
    new widgets::EntryValidator(e);
    return e;
}

QPushButton* button(QWidget* parent, const char* name, const char* text, QRect geometry, QColor color, int height) {
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(name);
    b->setGeometry(geometry);
    b->setFont(widgets::vclFont("Arial", height, true));
    // Starts from the button's own palette, so only the text colour changes.
    QPalette p = b->palette();
    p.setColor(QPalette::ButtonText, color);
    b->setPalette(p);
    return b;
}

}  // namespace

SignInPanel buildSignInPanel(QWidget* window) {
    SignInPanel s{};
    s.PainelLogin = new QFrame(window);
    s.PainelLogin->setObjectName("PainelLogin");
    s.PainelLogin->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // A child widget does not paint its palette's background unless told to; without this the face
    // colour set below would not show.
    s.PainelLogin->setAutoFillBackground(true);
    s.PainelLogin->resize(332, 128);
    // Its own face colour: the window's configured colour would turn it black behind black labels.
    QPalette face = s.PainelLogin->palette();
    face.setColor(QPalette::Window, widgets::colorFromTColor(widgets::kButtonFace));
    s.PainelLogin->setPalette(face);
    // Hidden explicitly, so that showing the window does not bring the panel up with it.
    s.PainelLogin->hide();

    auto* header = new QLabel(text::fromCp1252("Identifica\xE7\xE3o do Usu\xE1rio"), s.PainelLogin);
    header->setObjectName("Panel48");
    // 328 wide from 2 in a panel of 332 leaves 2 pixels on either side for the sunken frame.
    header->setGeometry(2, 2, 328, 25);
    header->setAlignment(Qt::AlignCenter);
    header->setFont(widgets::vclFont("Arial", 13, true));
    header->setAutoFillBackground(true);
    QPalette hp = header->palette();
    hp.setColor(QPalette::Window, QColor(0, 0, 128));
    hp.setColor(QPalette::WindowText, Qt::white);
    header->setPalette(hp);
    // A frame has no text of its own for a screen reader, so it takes the header's.
    s.PainelLogin->setAccessibleName(header->text());

    // Created before the labels and fields that lie within it: later siblings are stacked on top.
    auto* bevel = new QFrame(s.PainelLogin);
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setGeometry(8, 33, 234, 89);

    QLabel* nome = caption(s.PainelLogin, "Nome", 18, 51);
    QLabel* senha = caption(s.PainelLogin, "Senha", 17, 82);
    s.EditNome = field(s.PainelLogin, "EditNome", {63, 48, 166, 24});
    s.EditSenhaU = field(s.PainelLogin, "EditSenhaU", {63, 80, 73, 24});
    // This does the hiding; the style sheet only picks the character shown.
    s.EditSenhaU->setEchoMode(QLineEdit::Password);
    s.EditSenhaU->setStyleSheet("lineedit-password-character: 35;");  // every character shown as "#"
    // The buddy link also gives the edit its accessible name, "Nome" or "Senha";
    // accessibility_test.cpp checks both.
    nome->setBuddy(s.EditNome);
    senha->setBuddy(s.EditSenhaU);

    s.BotOkSenha = button(s.PainelLogin, "BotOkSenha", "OK", {250, 47, 69, 25}, QColor(0, 0, 128), 13);
    s.BotCancSenha = button(s.PainelLogin, "BotCancSenha", "Cancela", {250, 76, 69, 25}, QColor(255, 0, 0), 11);
    // Each call places its second widget after its first, so the pairs must be chained in this
    // order.
    QWidget::setTabOrder(s.EditNome, s.EditSenhaU);
    QWidget::setTabOrder(s.EditSenhaU, s.BotOkSenha);
    QWidget::setTabOrder(s.BotOkSenha, s.BotCancSenha);
    return s;
}

}  // namespace quivanel::signin
