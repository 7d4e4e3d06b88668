// Cells of any bytes through the CSV writer: read back as RFC 4180 says, the line gives the cells
// again (a formula character first kept text by its apostrophe), every text cell is quoted, and no
// cell a reader finds starts a formula.
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/fuzz_check.h"
#include "window/csv_cell.h"

using namespace quivanel;

namespace {

constexpr std::string_view kFormulaStart = "=+-@\t\r";

bool digitsAlone(std::string_view cell) { return cell.find_first_not_of("0123456789") == std::string_view::npos; }

// An RFC 4180 reader of one line ended by CR LF, ";" between cells. False when the line breaks the
// format: a quote inside a bare cell, an unclosed quote, text after a closing quote.
bool readLine(std::string_view line, std::vector<std::string>& cells) {
    if (!line.ends_with("\r\n")) return false;
    line.remove_suffix(2);
    std::size_t at = 0;
    while (true) {
        std::string cell;
        if (at < line.size() && line[at] == '"') {
            for (++at;; ++at) {
                if (at >= line.size()) return false;
                if (line[at] == '"') {
                    if (at + 1 < line.size() && line[at + 1] == '"') {
                        cell += '"';
                        ++at;
                        continue;
                    }
                    ++at;
                    break;
                }
                cell += line[at];
            }
            if (at < line.size() && line[at] != ';') return false;
        } else {
            const auto end = std::min(line.find(';', at), line.size());
            cell = std::string(line.substr(at, end - at));
            if (cell.find_first_of("\"\r\n") != std::string::npos) return false;
            if (!digitsAlone(cell)) return false;  // every text cell is quoted
            at = end;
        }
        cells.push_back(cell);
        if (at >= line.size()) return true;
        ++at;  // the ";"
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The input's NUL bytes part it into the cells of one line.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> cells;
    for (std::size_t from = 0;;) {
        const auto end = std::min(bytes.find('\0', from), bytes.size());
        cells.emplace_back(bytes.substr(from, end - from));
        if (end == bytes.size()) break;
        from = end + 1;
    }
    std::ostringstream out;
    window::writeCsvRow(out, cells);
    std::vector<std::string> read;
    fuzz::require(readLine(out.str(), read), "the line is well-formed CSV with every text cell quoted");
    fuzz::require(read.size() == cells.size(), "the line holds every cell");
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::string& cell = cells[i];
        const bool guarded = !cell.empty() && kFormulaStart.find(cell.front()) != std::string_view::npos;
        fuzz::require(read[i] == (guarded ? "'" + cell : cell), "a cell reads back as written, guarded");
        fuzz::require(read[i].empty() || kFormulaStart.find(read[i].front()) == std::string_view::npos,
                      "no cell read back starts a formula");
    }
    return 0;
}
