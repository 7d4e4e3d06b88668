#pragma once
// The register's export as a clerk reads it in a spreadsheet: its columns headed with the labels
// the window gives them ("Fornecedor", "Bairro", "Prazo de Pagamento"), not the database's names,
// in the record set's order; the cells as writeCsv writes them.
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace quivanel::ds {
class ClientDataSet;
}

namespace quivanel::window {

// The window's label of a FORNECED column (Windows-1252); a column without one keeps its name.
std::string supplierColumnTitle(std::string_view column);

// writeCsv with the labels in the header row.
void writeSupplierCsv(const ds::ClientDataSet& suppliers, std::ostream& out,
                      const std::function<void(std::size_t done, std::size_t total)>& progress = {});

}  // namespace quivanel::window
