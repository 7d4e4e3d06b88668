#pragma once
// The columns the register reads of the suite's tables, written once for every statement that
// reads a whole row of them.
#include <array>
#include <string>

namespace quivanel::data {

// FORNECED: the supplier record set, the table panel's orders and the duplicates list read these,
// in this order.
inline constexpr std::array<const char*, 16> kSupplierColumns = {
    "CODIGO", "NOME", "NOMEFANTASIA", "ENDERECO", "COMPLEMENTO", "CEP", "CIDADE", "ESTADO",
    "TEL",    "FAX",  "E_MAIL",       "SITE",     "CNPJ",        "IE",  "IM",     "PRAZO_PAGAMENTO"};

// "CODIGO, NOME, ..., PRAZO_PAGAMENTO": the supplier columns as the list of a select.
std::string supplierColumnList();

// ESTACOES: the workstations' record set and the workstation assignment read these.
inline constexpr const char* kWorkstationColumns =
    "ESTACAO, DATBASNAM, TIPO, ATCAIXA, ESVAZIAR, EMUSO, CAMINHOREQUISICAO, CAMINHOOM, CAMINHOECF, "
    "CAMINHOSEQUENCIAL1, CAMINHO2, ROTULO1, ROTULO2, ROTULO3, ROTULO4, ROTULO5, ROTULO6, USUARIO, CNPJ";

}  // namespace quivanel::data
