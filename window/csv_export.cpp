/*
 * Turns a record set into one header line and one line per row, making each cell's text only as
 * writeCsvRow reaches it.
 */
#include "window/csv_export.h"

#include "platform/dataset/client_data_set.h"

#include <ranges>

namespace quivanel::window {

void writeCsv(const ds::ClientDataSet& suppliers, std::ostream& out,
              const std::function<void(std::size_t, std::size_t)>& progress, const ColumnTitle& title) {
    writeCsvRow(out, suppliers.fields() | std::views::transform([&title](const ds::FieldDef& f) {
                         return title ? title(f.name) : f.name;
                     }));
    const auto& rows = suppliers.rows();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        writeCsvRow(out, rows[r] | std::views::transform([](const ds::Value& v) { return ds::displayText(v); }));
        // For 1200 rows this reports 500, 1000 and 1200; for an empty set it is not called.
        if (progress && (r % 500 == 499 || r + 1 == rows.size())) progress(r + 1, rows.size());
    }
}

}  // namespace quivanel::window
