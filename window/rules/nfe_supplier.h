#pragma once
// A supplier from the issuer block of its electronic invoice (NF-e): which value of the invoice
// goes into which column, as the clerk typing it would have entered it (the edit's maximum length,
// what leaving the edit does), and where it differs from what the register holds. Windows-1252
// bytes in and out; the XML itself is read elsewhere.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quivanel::window {

// One text of the invoice, already in Windows-1252; `replaced` when some of its characters had no
// Windows-1252 form and were written as their unaccented letter or "?".
struct NfeText {
    std::string text;
    bool replaced = false;
};

// The issuer (emit) of an NF-e, each text trimmed; empty when the invoice leaves it out.
struct NfeIssuer {
    NfeText cnpj, xNome, xFant, xLgr, nro, xCpl, xBairro, xMun, uf, cep, fone, ie, im;
};

// A column of FORNECED filled from the invoice.
struct NfeColumn {
    std::string column;  // FORNECED's name
    std::string label;   // the window's name of the field, Windows-1252
    std::string value;   // what goes into the record
    std::string whole;   // the invoice's text before it was cut to fit; equal to value when not cut
    bool cut = false;
    bool replaced = false;
};

// The invoice's values in the order of the editing panel, only those the invoice holds:
// NOME <- xNome (40), NOMEFANTASIA <- xFant or else xNome (35), ENDERECO <- xLgr, ", " nro and,
// when it fits, " - " xCpl (40), COMPLEMENTO ("Bairro") <- xBairro (40), CEP <- CEP as 99999-999,
// CIDADE <- xMun (30, in the register's name form), ESTADO <- UF (2, capitals), TEL <- fone (30),
// CNPJ <- its digits and letters (14), IE <- IE (20), IM <- IM (20).
std::vector<NfeColumn> supplierColumnsFromIssuer(const NfeIssuer& issuer);

// Whether the register's value and the invoice's are the same for this column: names, address,
// city and state ignoring letter case, the accents the name cleaning replaces and extra blanks,
// the names also as the store writes them (without the signs it removes, the trade name
// normalised); CEP and telephone by their digits; CNPJ, I.E and I.M by their digits and letters.
bool sameSupplierValue(std::string_view column, std::string_view registered, std::string_view invoice);

// A field the register holds otherwise than the invoice.
struct NfeDifference {
    NfeColumn invoice;
    std::string registered;
    // Ticked unless it is the trade name, whose change is a rename carried into the other tables.
    bool tickedByDefault = true;
};

// The invoice's columns whose value differs from the register's (`registered` gives a column's
// stored text, empty for NULL), in the order of the columns.
std::vector<NfeDifference> supplierDifferences(const std::vector<NfeColumn>& invoice,
                                               const std::function<std::string(const std::string& column)>& registered);

// The lines the import dialog shows below its fields: which values were cut, with the invoice's
// whole text, and which had characters replaced.
std::vector<std::string> importNotices(const std::vector<NfeColumn>& columns);

// The CNPJ as the dialogs show it: 12.345.678/0001-95 for 14 characters, otherwise as it is.
std::string shownCnpj(std::string_view cnpj);

}  // namespace quivanel::window
