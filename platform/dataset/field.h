#pragma once
// What a record set knows of each column: taken from the reading statement's description.
#include "platform/firebird/value.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quivanel::ds {

using fb::Value;

enum class FieldType { Text, Integer, Float };

struct FieldDef {
    std::string name;
    FieldType type = FieldType::Text;
    std::size_t capacity = 0;  // characters, for text fields
    bool required = false;     // NOT NULL in the table
};

using Row = std::vector<Value>;

// The text a bound control shows for a value: empty for NULL, decimal for numbers.
std::string displayText(const Value& value);

// Column names are found as the database finds unquoted ones: a-z and A-Z alike.
bool sameColumnName(std::string_view a, std::string_view b);
std::optional<std::size_t> indexOfField(const std::vector<FieldDef>& fields, std::string_view name);

}  // namespace quivanel::ds
