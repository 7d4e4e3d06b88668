#pragma once
// The columns the register reads of the suite's tables, written once for every statement that
// reads a whole row of them.
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quivanel::data {

// FORNECED: the supplier record set, the table panel's orders and the duplicates list read these,
// in this order.
inline constexpr std::array<const char*, 16> kSupplierColumns = {
    "CODIGO", "NOME", "NOMEFANTASIA", "ENDERECO", "COMPLEMENTO", "CEP", "CIDADE", "ESTADO",
    "TEL",    "FAX",  "E_MAIL",       "SITE",     "CNPJ",        "IE",  "IM",     "PRAZO_PAGAMENTO"};

// The position of the supplier column `name` in kSupplierColumns (and in a row read with
// supplierColumnList()); a name not in the list fails to compile where it is a constant.
constexpr std::size_t supplierColumn(std::string_view name) {
    for (std::size_t i = 0; i < kSupplierColumns.size(); ++i)
        if (kSupplierColumns[i] == name) return i;
    throw std::out_of_range("no supplier column of that name");
}

// "CODIGO, NOME, ..., PRAZO_PAGAMENTO": the supplier columns as the list of a select.
std::string supplierColumnList();

// ESTACOES: the workstations' record set and the workstation assignment read these.
inline constexpr const char* kWorkstationColumns =
    "ESTACAO, DATBASNAM, TIPO, ATCAIXA, ESVAZIAR, EMUSO, CAMINHOREQUISICAO, CAMINHOOM, CAMINHOECF, "
    "CAMINHOSEQUENCIAL1, CAMINHO2, ROTULO1, ROTULO2, ROTULO3, ROTULO4, ROTULO5, ROTULO6, USUARIO, CNPJ";

}  // namespace quivanel::data
