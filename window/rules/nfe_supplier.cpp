/*
 * Turns an invoice's issuer block into column values as the editing panel would hold them, then
 * compares those values with the register and words the notices for the clerk.
 * supplierColumnsFromIssuer runs first, and its list is what supplierDifferences and importNotices
 * take. A column enters the list only when the invoice has text for it, so a field the invoice
 * leaves out never counts as a difference. Lengths are counted in bytes, which in Windows-1252 are
 * characters.
 */
#include "window/rules/nfe_supplier.h"

#include "platform/text/casing.h"
#include "window/rules/cnpj_rules.h"
#include "window/rules/duplicate_rules.h"
#include "window/rules/name_rules.h"

#include <algorithm>

namespace quivanel::window {
namespace {

// The maximum lengths of the editing panel's edits; the CNPJ edit's mask holds 14 characters.
constexpr std::size_t kNome = 40, kNomeFantasia = 35, kEndereco = 40, kComplemento = 40, kCep = 10, kCidade = 30,
                      kEstado = 2, kTel = 30, kCnpj = 14, kIe = 20, kIm = 20;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Keeps the digits in their order and drops the rest: "01310-100" gives "01310100", and a text
// without digits gives an empty string.
std::string digitsOf(std::string_view s) {
    std::string digits;
    std::copy_if(s.begin(), s.end(), std::back_inserter(digits), isDigit);
    return digits;
}

// The whole text, cut as the edit would have cut it.
NfeColumn column(const char* name, const char* label, std::string whole, std::size_t maxChars, bool replaced) {
    NfeColumn c{name, label, text::keepFirst(whole, maxChars), whole, whole.size() > maxChars, replaced};
    return c;
}

// Expects a non-empty xLgr, which the caller checks; otherwise the result would begin with a
// separator. "Rua A", "12" and "Sala 3" give "Rua A, 12 - Sala 3".
std::string street(const NfeIssuer& issuer, bool withComplement) {
    std::string s = issuer.xLgr.text;
    if (!issuer.nro.text.empty()) s += ", " + issuer.nro.text;
    if (withComplement && !issuer.xCpl.text.empty()) s += " - " + issuer.xCpl.text;
    return s;
}

}  // namespace

std::vector<NfeColumn> supplierColumnsFromIssuer(const NfeIssuer& issuer) {
    std::vector<NfeColumn> columns;
    auto add = [&columns](const char* name, const char* label, const NfeText& source, std::size_t maxChars) {
        if (!source.text.empty()) columns.push_back(column(name, label, source.text, maxChars, source.replaced));
    };
    add("NOME", "Raz\xE3o Social", issuer.xNome, kNome);
    // The choice takes the whole NfeText, so the replaced flag belongs to the text that was used.
    add("NOMEFANTASIA", "Nome Fantasia", issuer.xFant.text.empty() ? issuer.xNome : issuer.xFant, kNomeFantasia);
    if (!issuer.xLgr.text.empty()) {
        const bool replaced = issuer.xLgr.replaced || issuer.nro.replaced;
        const std::string withComplement = street(issuer, true);
        if (withComplement.size() <= kEndereco) {
            columns.push_back(column("ENDERECO", "Endere\xE7o", withComplement, kEndereco, replaced || issuer.xCpl.replaced));
        } else {
            // The complement only goes in when it fits; when it does not, it counts as cut off.
            NfeColumn c = column("ENDERECO", "Endere\xE7o", street(issuer, false), kEndereco, replaced);
            // column() saw only the shorter street, so both fields are set by hand. A street and
            // number of 35 characters with the complement "Sala 12" make 45, over the 40 allowed:
            // value keeps the 35 and whole holds all 45. The complement's replaced flag stays out,
            // as none of its letters reach the value.
            c.whole = withComplement;
            c.cut = true;
            columns.push_back(std::move(c));
        }
    }
    add("COMPLEMENTO", "Bairro", issuer.xBairro, kComplemento);
    if (!issuer.cep.text.empty()) {
        const std::string digits = digitsOf(issuer.cep.text);
        // Eight digits are regrouped, "01310100" into "01310-100"; with any other count the
        // invoice's own text goes on to the cut at 10.
        const NfeText cep{digits.size() == 8 ? digits.substr(0, 5) + "-" + digits.substr(5) : issuer.cep.text,
                          issuer.cep.replaced};
        add("CEP", "CEP", cep, kCep);
    }
    if (!issuer.xMun.text.empty()) {
        // What leaving the city edit does to what was typed there.
        NfeColumn c = column("CIDADE", "Cidade", issuer.xMun.text, kCidade, issuer.xMun.replaced);
        // Cut a second time so that the value stays within 30 whatever length formataNome returns.
        c.value = text::keepFirst(formataNome(c.value), kCidade);
        columns.push_back(std::move(c));
    }
    if (!issuer.uf.text.empty()) {
        NfeColumn c = column("ESTADO", "Estado", issuer.uf.text, kEstado, issuer.uf.replaced);
        c.value = text::upperAscii(c.value);
        columns.push_back(std::move(c));
    }
    add("TEL", "Tel", issuer.fone, kTel);
    // The text is reduced before add() tests it, so a CNPJ left with no characters gives no
    // column.
    add("CNPJ", "CNPJ", {cnpjCharacters(issuer.cnpj.text), issuer.cnpj.replaced}, kCnpj);
    add("IE", "I.E", issuer.ie, kIe);
    add("IM", "I.M", issuer.im, kIm);
    return columns;
}

bool sameSupplierValue(std::string_view column, std::string_view registered, std::string_view invoice) {
    if (column == "CEP" || column == "TEL") return digitsOf(registered) == digitsOf(invoice);
    if (column == "CNPJ" || column == "IE" || column == "IM") return cnpjKey(registered) == cnpjKey(invoice);
    // The names as the store writes them: without the signs it removes, the trade name normalised.
    if (column == "NOME")
        return tradeNameKey(trocaCaracterEspecial(registered, true)) == tradeNameKey(trocaCaracterEspecial(invoice, true));
    if (column == "NOMEFANTASIA")
        return tradeNameKey(formataNome(trocaCaracterEspecial(registered, true))) ==
               tradeNameKey(formataNome(trocaCaracterEspecial(invoice, true)));
    return tradeNameKey(registered) == tradeNameKey(invoice);
}

std::vector<NfeDifference> supplierDifferences(const std::vector<NfeColumn>& invoice,
                                               const std::function<std::string(const std::string& column)>& registered) {
    std::vector<NfeDifference> differences;
    for (const NfeColumn& c : invoice) {
        std::string stored = registered(c.column);
        // Compares the value as cut, not the whole text, so a register that already holds the cut
        // form shows no difference. The stored text is moved from only after this comparison has
        // read it.
        if (sameSupplierValue(c.column, stored, c.value)) continue;
        const bool ticked = c.column != "NOMEFANTASIA";
        differences.push_back({c, std::move(stored), ticked});
    }
    return differences;
}

// Goes through the list twice, cuts first, so a column with both flags gives two lines that need
// not be adjacent.
std::vector<std::string> importNotices(const std::vector<NfeColumn>& columns) {
    std::vector<std::string> notices;
    for (const NfeColumn& c : columns)
        if (c.cut)
            notices.push_back(c.label + " n\xE3o coube inteiro no campo e ficou \"" + c.value + "\"; na nota est\xE1 \"" +
                              c.whole + "\".");
    for (const NfeColumn& c : columns)
        if (c.replaced)
            notices.push_back(c.label + ": letras que o cadastro n\xE3o guarda foram trocadas pela letra sem acento "
                              "ou por \"?\" (ficou \"" + c.value + "\").");
    return notices;
}

std::string shownCnpj(std::string_view cnpj) {
    if (cnpj.size() != 14) return std::string(cnpj);
    const std::string s(cnpj);
    return s.substr(0, 2) + "." + s.substr(2, 3) + "." + s.substr(5, 3) + "/" + s.substr(8, 4) + "-" + s.substr(12);
}

}  // namespace quivanel::window
