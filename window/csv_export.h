#pragma once
// The suppliers as a spreadsheet opens them in Brazil: ";" between cells, Windows-1252 text, a
// header row with the column names, every text cell quoted as RFC 4180 says (so that no reader
// splitting on some other character finds a cell starting where the text goes on), and any cell
// that a spreadsheet would read as a formula (starting with "=", "+", "-", "@", a tab or a
// carriage return) written with a leading apostrophe so that it stays text. Empty cells and
// cells of digits alone are written bare.
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace quivanel::ds {
class ClientDataSet;
}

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

// Writes every row of the record set in its present order, all its fields. `progress` is told
// how many rows are written out of how many, now and then.
void writeCsv(const ds::ClientDataSet& suppliers, std::ostream& out,
              const std::function<void(std::size_t done, std::size_t total)>& progress = {});

}  // namespace quivanel::window
