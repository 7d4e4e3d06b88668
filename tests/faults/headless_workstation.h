#pragma once
// One workstation of the suite without a window: a data module of its own (connection, record
// sets, handlers) running the real save-time validation, with the window's part kept in memory:
// the warning boxes are recorded, the edits are only names and colours.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "config/suite_config.h"
#include "data/udm.h"
#include "window/rules/validation_feedback.h"

namespace quivanel::fixtures {

class HeadlessWorkstation final : public data::SupplierWindowLink {
    config::SuiteConfig config_;  // first: the data module keeps a reference to it

public:
    explicit HeadlessWorkstation(const fb::ConnectionSettings& settings);

    data::TDM dm{config_, *this};
    std::vector<std::pair<std::string, std::string>> boxes;  // caption, text
    config::SuiteConfig& config() { return config_; }

    // data::SupplierWindowLink
    void focusEditFormula() override {}
    bool searchButtonEnabled() const override { return true; }
    void VoltarCorDBEdit() override;
    data::RememberedSupplier& remembered() override { return remembered_; }
    window::ValidationFeedback& feedback() override { return feedback_; }
    window::MarkableEdit& markable(Edit edit) override { return edits_[static_cast<std::size_t>(edit)]; }
    std::string cnpjEditText() override { return dm.Fornecedor.fieldByName("CNPJ").asString(); }
    void showNotice() override {}
    void hideNotice() override {}

private:
    struct NamedEdit final : window::MarkableEdit {
        NamedEdit(std::string n, int t) : name_(std::move(n)), tab_(t) {}
        std::string name() const override { return name_; }
        int tabOrder() const override { return tab_; }
        std::int32_t color() const override { return color_; }
        void setColor(std::int32_t c) override { color_ = c; }
        void setFocus() override {}
        std::string name_;
        int tab_;
        std::int32_t color_ = 0xFFFFFF;
    };

    data::RememberedSupplier remembered_;
    window::ValidationFeedback feedback_{
        [this](const std::string& caption, const std::string& text) { boxes.emplace_back(caption, text); }};
    std::array<NamedEdit, 4> edits_{NamedEdit{"EditFormula", 0}, NamedEdit{"DBEdit1", 1}, NamedEdit{"DBEdit12", 11},
                                    NamedEdit{"DBEdit13", 12}};
};

}  // namespace quivanel::fixtures
