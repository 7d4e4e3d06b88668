#pragma once
// The suppliers as a spreadsheet file, written with the lines of window/csv_cell.h: a header row
// with the column names (or titles), then every row.
#include "window/csv_cell.h"

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace quivanel::ds {
class ClientDataSet;
}

namespace quivanel::window {

// The header cell of a column; without one, the column's own name.
using ColumnTitle = std::function<std::string(std::string_view column)>;

// Writes every row of the record set in its present order, all its fields. `progress` is told
// how many rows are written out of how many, now and then.
void writeCsv(const ds::ClientDataSet& suppliers, std::ostream& out,
              const std::function<void(std::size_t done, std::size_t total)>& progress = {},
              const ColumnTitle& title = {});

}  // namespace quivanel::window
