#pragma once
// The feedback of one validation pass: the messages collected, the edits marked pale yellow with
// the colour each had before, and the focus kept on the marked edit that comes first in tab order.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quivanel::window {

// An edit of the editing panel as the feedback sees it. Colours are the suite's colour numbers
// (red in the lowest byte).
class MarkableEdit {
public:
    virtual ~MarkableEdit() = default;
    virtual std::string name() const = 0;
    virtual int tabOrder() const = 0;
    virtual std::int32_t color() const = 0;
    virtual void setColor(std::int32_t color) = 0;
    virtual void setFocus() = 0;
};

inline constexpr std::int32_t kMarkColor = 0xCCFFFF;  // red 255, green 255, blue 204
inline constexpr int kNoTabOrder = 100;

class ValidationFeedback {
public:
    struct SavedColor {
        std::string name;  // empty: the entry is free
        std::int32_t color = 0;
    };
    // Shows one warning box: caption, text.
    using WarningBox = std::function<void(const std::string& caption, const std::string& text)>;

    explicit ValidationFeedback(WarningBox warningBox) : warningBox_(std::move(warningBox)) {}

    std::vector<std::string> MensagensValidacao;
    bool DadosValidos = true;
    // 31 entries, the size the design gives the pass state: one per edit the window could mark,
    // with room to spare. A pass marks only the four edits the validation checks (Edit of
    // SupplierWindowLink), so it never runs out of free entries.
    std::array<SavedColor, 31> CoresOriginais{};
    std::int32_t MenorTabOrder = kNoTabOrder;

    // A pass begins: no messages, nothing wrong yet, no edit marked.
    void startPass();
    void InserirMensagem(const std::string& message, MarkableEdit& edit);
    void MostrarMensagemValidacao(const std::string& title, bool numbered);
    // `edits`: the window's data-aware edits in the window's order of components.
    void VoltarCorDBEdit(const std::vector<MarkableEdit*>& edits);

private:
    WarningBox warningBox_;
};

}  // namespace quivanel::window
