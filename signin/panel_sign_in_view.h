#pragma once
// The sign-in's view of the window (SignInView) over the sign-in panel's fields; what only the
// window can do (its messages, showing the editing panel, its caption, closing) is handed in.
#include "signin/sign_in.h"
#include "signin/sign_in_panel.h"

#include <functional>
#include <string>

namespace quivanel::signin {

struct SignInWindow {
    std::function<void(const std::string& text)> plainMessage;
    // The sign-in panel has given way, its fields emptied: the window shows the editing panel.
    std::function<void()> admitted;
    std::function<void(const std::string& caption)> setCaption;
    std::function<void()> close;
};

class PanelSignInView final : public SignInView {
public:
    // `panel`'s widgets and `usuarioAtual` outlive the view.
    PanelSignInView(const SignInPanel& panel, std::string& usuarioAtual, SignInWindow window)
        : panel_(panel), usuarioAtual_(usuarioAtual), window_(std::move(window)) {}

    std::string nomeText() const override;
    void setNomeText(const std::string& text) override;
    std::string senhaText() const override;
    void focusNome() override;
    void focusSenha() override;
    void plainMessage(const std::string& text) override { window_.plainMessage(text); }
    void admit() override;
    void setCaption(const std::string& caption) override { window_.setCaption(caption); }
    void closeWindow() override { window_.close(); }
    std::string& usuarioAtual() override { return usuarioAtual_; }

private:
    SignInPanel panel_;
    std::string& usuarioAtual_;
    SignInWindow window_;
};

}  // namespace quivanel::signin
