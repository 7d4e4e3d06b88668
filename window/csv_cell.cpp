#include "window/csv_cell.h"

namespace quivanel::window {

std::string csvCell(std::string_view value) {
    // Digits alone (codes, counts, a bare CNPJ) can neither split a line nor start a formula.
    if (value.find_first_not_of("0123456789") == std::string_view::npos) return std::string(value);
    std::string quoted = "\"";
    if (std::string_view("=+-@\t\r").find(value.front()) != std::string_view::npos) quoted += '\'';
    for (char c : value) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

}  // namespace quivanel::window
