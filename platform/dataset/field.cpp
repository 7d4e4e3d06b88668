/*
 * Formats values as text and looks columns up by name, the lookup resting on a comparison that
 * ignores ASCII case.
 */
#include "platform/dataset/field.h"

#include "platform/text/casing.h"

#include <algorithm>
#include <cstdio>

namespace quivanel::ds {

std::string displayText(const Value& value) {
    if (auto s = std::get_if<std::string>(&value)) return *s;
    if (auto i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
    if (auto d = std::get_if<double>(&value)) {
        char buffer[64];
        // Fifteen significant digits show 0.1 as 0.1, not 0.10000000000000001; from 1e15 upwards
        // the text takes an exponent.
        std::snprintf(buffer, sizeof buffer, "%.15g", *d);
        return buffer;
    }
    return {};
}

bool sameColumnName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return text::upperAscii(x) == text::upperAscii(y); });
}

std::optional<std::size_t> indexOfField(const std::vector<FieldDef>& fields, std::string_view name) {
    // When two columns share a name, the first wins.
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (sameColumnName(fields[i].name, name)) return i;
    return std::nullopt;
}

}  // namespace quivanel::ds
