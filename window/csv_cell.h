#pragma once
// One line of a spreadsheet file as one opens it in Brazil: ";" between cells, Windows-1252
// text, every text cell quoted as RFC 4180 says (so that no reader splitting on some other
// character finds a cell starting where the text goes on), and any cell that a spreadsheet would
// read as a formula (starting with "=", "+", "-", "@", a tab or a carriage return) written with a
// leading apostrophe so that it stays text. Empty cells and cells of digits alone are written bare.
#include <ostream>
#include <string>
#include <string_view>

namespace quivanel::window {

std::string csvCell(std::string_view value);

// One line: the cells as csvCell writes them, ";" between them, CR LF at the end.
template <typename Cells>
void writeCsvRow(std::ostream& out, const Cells& cells) {
    bool first = true;
    for (const auto& cell : cells) {
        out << (first ? "" : ";") << csvCell(cell);
        first = false;
    }
    out << "\r\n";
}

}  // namespace quivanel::window
