/*
 * Builds the list of suppliers that look like duplicates of each other and turns it into text
 * cells. findDuplicates works in two steps: it reads and groups the register, keeping only the
 * grouped suppliers, then counts the table rows that carry their trade names. The titles and
 * cellsOf share one column layout, so the grid and the CSV export show the same columns.
 */
#include "window/duplicate_list.h"

#include "window/csv_export.h"

#include <stdexcept>
#include <string_view>

namespace quivanel::window {

// The supplier's own columns, then a count for each of the five tables, titled as they say.
const std::array<const char*, 12> kDuplicateListTitles = [] {
    std::array<const char*, 12> titles = {"Grupo", "Igual em", "C\xF3" "digo", "Raz\xE3o Social", "Nome Fantasia",
                                          "CNPJ", "Cidade"};
    // With 12 titles and five tables this is 7, the first place after the fixed titles; another
    // number of tables needs another array size.
    const std::size_t first = titles.size() - data::kPropagationTables.size();
    for (std::size_t t = 0; t < data::kPropagationTables.size(); ++t)
        titles[first + t] = data::kPropagationTables[t].countTitle;
    return titles;
}();

std::size_t duplicateListColumn(std::string_view title) {
    for (std::size_t i = 0; i < kDuplicateListTitles.size(); ++i)
        if (kDuplicateListTitles[i] == title) return i;
    throw std::out_of_range("no column of the duplicates list of that title");
}

DuplicateList findDuplicates(fb::Connection& connection, const std::function<void(int)>& progress) {
    DuplicateList list;
    // Only the grouped suppliers' rows are kept: the rest of the register is grouped from its facts.
    list.suppliers = data::readPickedSuppliers(connection, [&](const std::vector<SupplierFacts>& facts) {
        const std::vector<DuplicateGroup> groups = findDuplicateGroups(facts);
        std::vector<std::size_t> picked;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            for (const DuplicateMember& m : groups[g].members) {
                // Before the push, picked.size() is the place this member's supplier takes in
                // list.suppliers: after a first group of three, the next entry gets group 2 and
                // supplier 3.
                list.entries.push_back({static_cast<int>(g) + 1, picked.size(), m, {}});
                picked.push_back(m.index);
            }
        }
        list.groups = static_cast<int>(groups.size());
        return picked;
    });
    if (list.entries.empty()) return list;
    std::vector<const data::ReadSupplier*> grouped;
    grouped.reserve(list.entries.size());
    for (const DuplicateEntry& e : list.entries) grouped.push_back(&list.supplierOf(e));
    const std::vector<data::TradeNameRows> rows = data::countTradeNameRows(connection, grouped, progress);
    // grouped was filled in entry order, so rows[i] belongs to entries[i].
    for (std::size_t i = 0; i < list.entries.size(); ++i) list.entries[i].rows = rows[i];
    return list;
}

std::array<std::string, 12> cellsOf(const DuplicateList& list, const DuplicateEntry& entry) {
    const SupplierFacts& f = list.supplierOf(entry).facts;
    std::array<std::string, 12> cells = {std::to_string(entry.group), sharedWhat(entry.member), f.code, f.nome,
                                         f.nomeFantasia, f.cnpj, f.cidade};
    // Each count is placed by its table's title, so it lands under the heading that names it.
    for (std::size_t t = 0; t < entry.rows.size(); ++t)
        cells[duplicateListColumn(data::kPropagationTables[t].countTitle)] = std::to_string(entry.rows[t]);
    return cells;
}

void writeDuplicateCsv(const DuplicateList& list, std::ostream& out) {
    writeCsvRow(out, kDuplicateListTitles);
    for (const DuplicateEntry& e : list.entries) writeCsvRow(out, cellsOf(list, e));
}

}  // namespace quivanel::window
