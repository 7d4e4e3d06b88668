#include "signin/panel_sign_in_view.h"

#include "platform/os/wipe.h"
#include "platform/text/casing.h"
#include "platform/text/cp1252.h"
#include "platform/widgets/trace_categories.h"

#include <QFrame>
#include <QLineEdit>

#include <optional>

namespace quivanel::signin {

std::string PanelSignInView::nomeText() const {
    return text::toCp1252(panel_.EditNome->text()).value_or(std::string());
}

void PanelSignInView::setNomeText(const std::string& text) { panel_.EditNome->setText(text::fromCp1252(text)); }

std::string PanelSignInView::senhaText() const {
    std::optional<std::string> typed = text::toCp1252(panel_.EditSenhaU->text());
    if (!typed) return {};
    std::string password = *typed;
    os::wipe(*typed);
    return password;
}

void PanelSignInView::focusNome() { panel_.EditNome->setFocus(Qt::OtherFocusReason); }

void PanelSignInView::focusSenha() { panel_.EditSenhaU->setFocus(Qt::OtherFocusReason); }

void PanelSignInView::admit() {
    qCDebug(lcWindow).noquote() << "sign-in: user" << text::fromCp1252(text::upperAscii(nomeText())) << "admitted";
    panel_.PainelLogin->hide();
    panel_.EditNome->clear();
    // The edit's own buffer, which clear() would free as it is: the text shares it. A text with no
    // capacity of its own is a constant (set by a program, never typed) and cannot be written.
    const QString typed = panel_.EditSenhaU->text();
    if (typed.capacity() >= typed.size() && typed.capacity() > 0)
        os::wipeBytes(const_cast<QChar*>(typed.constData()), static_cast<std::size_t>(typed.size()) * sizeof(QChar));
    panel_.EditSenhaU->clear();
    window_.admitted();
}

}  // namespace quivanel::signin
