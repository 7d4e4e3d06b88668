#pragma once
// The code a new supplier gets: one more than the largest stored code, four digits with leading
// zeros. Gaps left by deleted suppliers are not reused.
#include <stdexcept>
#include <string>
#include <vector>

namespace quivanel::data {

// Every code from 0001 to 9999 is taken: no new supplier fits the four-character code.
class RegisterFullError : public std::runtime_error {
public:
    RegisterFullError();
};

// The candidate starts at "0001" and becomes each stored code plus one (at least four digits) that
// compares greater as text; every code is looked at. Throws text::IntegerConversionError for a
// code that is not a whole number and RegisterFullError once a code of 9999 or more is stored.
std::string nextSupplierCode(const std::vector<std::string>& storedCodesInDescendingOrder);

}  // namespace quivanel::data
