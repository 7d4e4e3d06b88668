/*
 * Finds the setting that belongs to a label and tells whether the CNPJ and I.E checks are on. The
 * compile-time checks walk the same table and stop the build on a malformed row, so the lookup and
 * the code that follows a row's pointer can rely on its form.
 */
#include "suite_config.h"

#include "platform/text/casing.h"

#include <unordered_map>

namespace quivanel::config {
namespace {

constexpr bool labelsAreWellFormed() {
    for (std::size_t i = 0; i < kSettings.size(); ++i) {
        if (kSettings[i].label.size() != kLabelWidth) return false;
        for (std::size_t j = 0; j < i; ++j)
            if (kSettings[i].label == kSettings[j].label) return false;
    }
    return true;
}
static_assert(labelsAreWellFormed(), "every label is 48 characters long and names one setting");

constexpr bool fieldsMatchKinds() {
    for (const Setting& s : kSettings) {
        const bool isText = s.kind != SettingKind::Integer;
        // Exactly one pointer must be set, and it must suit the kind: a text row with both set
        // fails, as does an Integer row with neither.
        if (isText != (s.text != nullptr) || isText == (s.number != nullptr)) return false;
        if ((s.kind == SettingKind::FixedText) == (s.capacity == std::string_view::npos)) return false;
    }
    return true;
}
static_assert(fieldsMatchKinds(), "every row points to one field of its kind");

// A check switched by a setting: off only when the value starts with N or n.
bool switchedOn(const std::string& value) { return value.empty() || text::upperAscii(value.front()) != 'N'; }

}  // namespace

const Setting* findSetting(std::string_view label) {
    // Built on the first call, which C++ makes thread-safe. The keys view string literals, so they
    // stay valid.
    static const auto byLabel = [] {
        std::unordered_map<std::string_view, const Setting*> map;
        map.reserve(kSettings.size());
        for (const Setting& s : kSettings) map.emplace(s.label, &s);
        return map;
    }();
    const auto it = byLabel.find(label);
    return it == byLabel.end() ? nullptr : it->second;
}

bool cnpjCheckEnabled(const SuiteConfig& config) { return switchedOn(config.validarCnpj); }

bool ieCheckEnabled(const SuiteConfig& config) { return switchedOn(config.validarIe); }

}  // namespace quivanel::config
