#pragma once
// The user check of the sign-in panel and the workstation assignment that follows it. Both work
// through a small view of the window, so they run without widgets in tests.
#include <string>

namespace quivanel::data {
class TDM;
}

namespace quivanel::signin {

class SignInView {
public:
    virtual ~SignInView() = default;
    virtual std::string nomeText() const = 0;   // EditNome
    virtual void setNomeText(const std::string& text) = 0;
    virtual std::string senhaText() const = 0;  // EditSenhaU
    virtual void focusNome() = 0;
    virtual void focusSenha() = 0;
    virtual void plainMessage(const std::string& text) = 0;
    // The user is in: the sign-in panel gives way to the editing panel, both fields emptied, Esc
    // now means "&Sair".
    virtual void admit() = 0;
    virtual void setCaption(const std::string& caption) = 0;
    virtual void closeWindow() = 0;
    virtual std::string& usuarioAtual() = 0;  // at most 60 characters
};

void IdentificaUsuario(data::TDM& dm, SignInView& view);

// The data-base name of the signed-in user's workstation; empty when none is assigned.
std::string SelecionaEstacao(data::TDM& dm, SignInView& view);

}  // namespace quivanel::signin
