#pragma once
// Builds the sign-in panel: the header strip, name and password fields and the two buttons, at
// their places within the panel.
class QFrame;
class QLineEdit;
class QPushButton;
class QWidget;

namespace quivanel::signin {

struct SignInPanel {
    QFrame* PainelLogin;
    QLineEdit* EditNome;
    QLineEdit* EditSenhaU;
    QPushButton* BotOkSenha;
    QPushButton* BotCancSenha;
};

SignInPanel buildSignInPanel(QWidget* window);

}  // namespace quivanel::signin
