#pragma once
// Reading a whole number from text the way the suite's programs always have: an optional sign and
// decimal digits, or "$" and hexadecimal digits, within the signed 32-bit range. Nothing else is a
// number: no blanks, no empty text.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quivanel::text {

std::optional<std::int32_t> parseInteger(std::string_view s);

// The conversion error, with the message the suite has always shown for it.
class IntegerConversionError : public std::runtime_error {
public:
    explicit IntegerConversionError(std::string_view value)
        : std::runtime_error("'" + std::string(value) + "' is not a valid integer value"), value_(value) {}
    const std::string& value() const { return value_; }

private:
    std::string value_;
};

// parseInteger, or IntegerConversionError naming the text.
std::int32_t toInteger(std::string_view s);

}  // namespace quivanel::text
