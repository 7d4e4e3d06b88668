/*
 * Writes the supplier record set as CSV by handing writeCsv a function that turns each column name
 * into the window's label, looked up in one fixed table.
 */
#include "window/supplier_csv.h"

#include "platform/dataset/field.h"
#include "window/csv_export.h"

#include <utility>

namespace quivanel::window {
namespace {

// The labels of the editing panel, without their shortcut marks, and the code beside them.
constexpr std::pair<std::string_view, std::string_view> kTitles[] = {
    {"CODIGO", "C\xF3" "digo"}, {"NOME", "Fornecedor"}, {"NOMEFANTASIA", "Nome Fantasia"},
    {"ENDERECO", "Endere\xE7o"}, {"COMPLEMENTO", "Bairro"}, {"CEP", "CEP"}, {"CIDADE", "Cidade"},
    {"ESTADO", "Estado"}, {"TEL", "Tel"}, {"FAX", "Fax"}, {"E_MAIL", "E-Mail"}, {"SITE", "Site"},
    {"CNPJ", "CNPJ"}, {"IE", "I.E"}, {"IM", "I.M"}, {"PRAZO_PAGAMENTO", "Prazo de Pagamento"},
};

}  // namespace

// Takes the first entry whose name matches by ds::sameColumnName. In the table, "C\xF3" and "digo"
// are separate literals because d is a hexadecimal digit and would be read into the escape.
std::string supplierColumnTitle(std::string_view column) {
    for (const auto& [name, title] : kTitles)
        if (ds::sameColumnName(name, column)) return std::string(title);
    return std::string(column);
}

void writeSupplierCsv(const ds::ClientDataSet& suppliers, std::ostream& out,
                      const std::function<void(std::size_t, std::size_t)>& progress) {
    writeCsv(suppliers, out, progress, supplierColumnTitle);
}

}  // namespace quivanel::window
