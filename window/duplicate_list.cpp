#include "window/duplicate_list.h"

#include "window/csv_export.h"

namespace quivanel::window {

const std::array<const char*, 12> kDuplicateListTitles = {
    "Grupo", "Igual em", "C\xF3" "digo", "Raz\xE3o Social", "Nome Fantasia", "CNPJ", "Cidade",
    "NFISCAL", "COMPRAS", "ESTLOTE", "MOVEST", "COMPEDID"};

DuplicateList findDuplicates(fb::Connection& connection, const std::function<void(int)>& progress) {
    DuplicateList list;
    list.suppliers = data::readSuppliers(connection);
    std::vector<SupplierFacts> facts;
    facts.reserve(list.suppliers.size());
    for (const data::ReadSupplier& s : list.suppliers) facts.push_back(s.facts);
    const std::vector<DuplicateGroup> groups = findDuplicateGroups(facts);

    std::vector<const data::ReadSupplier*> grouped;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        for (const DuplicateMember& m : groups[g].members) {
            list.entries.push_back({static_cast<int>(g) + 1, m.index, m, {}});
            grouped.push_back(&list.suppliers[m.index]);
        }
    }
    list.groups = static_cast<int>(groups.size());
    if (grouped.empty()) return list;
    const std::vector<data::TradeNameRows> rows = data::countTradeNameRows(connection, grouped, progress);
    for (std::size_t i = 0; i < list.entries.size(); ++i) list.entries[i].rows = rows[i];
    return list;
}

std::array<std::string, 12> cellsOf(const DuplicateList& list, const DuplicateEntry& entry) {
    const SupplierFacts& f = list.supplierOf(entry).facts;
    std::array<std::string, 12> cells = {std::to_string(entry.group), sharedWhat(entry.member), f.code, f.nome,
                                         f.nomeFantasia, f.cnpj, f.cidade};
    for (std::size_t t = 0; t < entry.rows.size(); ++t) cells[7 + t] = std::to_string(entry.rows[t]);
    return cells;
}

void writeDuplicateCsv(const DuplicateList& list, std::ostream& out) {
    writeCsvRow(out, kDuplicateListTitles);
    for (const DuplicateEntry& e : list.entries) writeCsvRow(out, cellsOf(list, e));
}

}  // namespace quivanel::window
