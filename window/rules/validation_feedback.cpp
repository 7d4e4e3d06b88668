#include "window/rules/validation_feedback.h"

#include "platform/text/casing.h"

#include <algorithm>

namespace quivanel::window {

void ValidationFeedback::startPass() {
    MensagensValidacao.clear();
    DadosValidos = true;
    // A pass that a database error cut short never reached MostrarMensagemValidacao; without this
    // its smallest tab order would keep the next pass from moving the focus.
    MenorTabOrder = kNoTabOrder;
}

void ValidationFeedback::InserirMensagem(const std::string& message, MarkableEdit& edit) {
    DadosValidos = false;
    MensagensValidacao.push_back(message);
    const std::string name = edit.name();
    const bool saved = std::any_of(CoresOriginais.begin(), CoresOriginais.end(),
                                   [&](const SavedColor& e) { return e.name == name; });
    if (!saved) {
        // With every entry in use the colour is not kept; the mark is painted all the same.
        auto free = std::find_if(CoresOriginais.begin(), CoresOriginais.end(),
                                 [](const SavedColor& e) { return e.name.empty(); });
        if (free != CoresOriginais.end()) *free = {name, edit.color()};
    }
    edit.setColor(kMarkColor);
    if (edit.tabOrder() < MenorTabOrder) {
        MenorTabOrder = edit.tabOrder();
        edit.setFocus();
    }
}

void ValidationFeedback::MostrarMensagemValidacao(const std::string& title, bool numbered) {
    std::string text;
    for (std::size_t i = 0; i < MensagensValidacao.size(); ++i) {
        if (numbered) text += std::to_string(i + 1) + " - ";
        text += MensagensValidacao[i] + "\r\n";
    }
    warningBox_(text::upperAscii(title), text);
    MensagensValidacao.clear();
    MenorTabOrder = kNoTabOrder;
}

void ValidationFeedback::VoltarCorDBEdit(const std::vector<MarkableEdit*>& edits) {
    for (MarkableEdit* edit : edits) {
        const std::string name = edit->name();
        for (const SavedColor& entry : CoresOriginais)
            if (!entry.name.empty() && entry.name == name) edit->setColor(entry.color);
    }
    CoresOriginais.fill(SavedColor{});
}

}  // namespace quivanel::window
