#pragma once
// The list the duplicates panel shows and exports: every supplier that belongs to a group, with
// its group, why it is there and how many rows of the five tables carry its trade name.
#include "data/duplicate_suppliers.h"

#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quivanel::window {

struct DuplicateEntry {
    int group;               // from 1
    std::size_t supplier;    // into DuplicateList::suppliers
    DuplicateMember member;  // its index is into the whole register as it was grouped
    data::TradeNameRows rows;
};

struct DuplicateList {
    std::vector<data::ReadSupplier> suppliers;  // the grouped suppliers, one for each entry
    std::vector<DuplicateEntry> entries;        // group by group
    int groups = 0;

    const data::ReadSupplier& supplierOf(const DuplicateEntry& e) const { return suppliers[e.supplier]; }
};

// Reads the register, groups it and counts the rows of the grouped suppliers; `progress` hears
// after each of the five tables.
DuplicateList findDuplicates(fb::Connection& connection, const std::function<void(int tablesDone)>& progress = {});

// Column titles and the cells of one entry, Windows-1252, as the grid shows them and the export
// writes them.
extern const std::array<const char*, 12> kDuplicateListTitles;
// The position of the column titled `title`.
std::size_t duplicateListColumn(std::string_view title);
std::array<std::string, 12> cellsOf(const DuplicateList& list, const DuplicateEntry& entry);

// The list as the table panel's export writes the register: ";" between cells, a header row.
void writeDuplicateCsv(const DuplicateList& list, std::ostream& out);

}  // namespace quivanel::window
