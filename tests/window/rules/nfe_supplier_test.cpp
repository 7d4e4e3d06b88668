/*
 * Checks how the issuer of an invoice becomes supplier columns, and how those compare with a
 * registered supplier. An NfeIssuer goes through supplierColumnsFromIssuer, and the resulting
 * columns feed importNotices, which words what was cut or replaced, and supplierDifferences, which
 * reads the registered values through a callback. aclimacao() supplies a fresh, complete issuer
 * that the tests then alter, so a case states just what differs.
 */
#include "window/rules/nfe_supplier.h"

#include <gtest/gtest.h>

#include <map>

using namespace quivanel::window;

namespace {

// A complete issuer as the invoices of the tests carry it.
NfeIssuer aclimacao() {
    // The base of most cases. None of its values is cut and it has no xCpl or im, so a case that
    // needs those sets them itself.
    NfeIssuer i;
    i.cnpj.text = "66619345000136";
    i.xNome.text = "ACLIMACAO PRODUTOS QUIMICOS LTDA";
    i.xFant.text = "ACLIMACAO QUIMICA";
    i.xLgr.text = "RUA TENENTE AZEVEDO";
    i.nro.text = "310";
    // Ends up in COMPLEMENTO, while xCpl is joined to the street in ENDERECO.
    i.xBairro.text = "ACLIMACAO";
    i.xMun.text = "SAO PAULO";
    i.uf.text = "SP";
    i.cep.text = "01528000";
    i.fone.text = "1121785098";
    i.ie.text = "148223065113";
    return i;
}

// "COLUMN=value" for each column, with "|cut" and "|replaced" when so.
std::vector<std::string> shown(const std::vector<NfeColumn>& columns) {
    // Keeps the order of the columns, so the comparisons also pin that order.
    std::vector<std::string> out;
    for (const NfeColumn& c : columns)
        out.push_back(c.column + "=" + c.value + (c.cut ? "|cut" : "") + (c.replaced ? "|replaced" : ""));
    return out;
}

}  // namespace

TEST(NfeSupplierColumns, EachInvoiceValueGoesWhereTypingItWouldHaveGone) {
    struct Case {
        const char* what;
        std::function<void(NfeIssuer&)> change;
        std::vector<std::string> expected;
    };
    const std::string x40(40, 'X');
    const Case cases[] = {
        {"a complete issuer", [](NfeIssuer&) {},
         {"NOME=ACLIMACAO PRODUTOS QUIMICOS LTDA", "NOMEFANTASIA=ACLIMACAO QUIMICA", "ENDERECO=RUA TENENTE AZEVEDO, 310",
          "COMPLEMENTO=ACLIMACAO", "CEP=01528-000", "CIDADE=Sao Paulo", "ESTADO=SP", "TEL=1121785098",
          "CNPJ=66619345000136", "IE=148223065113"}},
        {"no trade name: the corporate name, cut to the trade name's 35",
         [](NfeIssuer& i) { i.xFant.text.clear(); },
         {"NOME=ACLIMACAO PRODUTOS QUIMICOS LTDA", "NOMEFANTASIA=ACLIMACAO PRODUTOS QUIMICOS LTDA", "ENDERECO=RUA TENENTE AZEVEDO, 310",
          "COMPLEMENTO=ACLIMACAO", "CEP=01528-000", "CIDADE=Sao Paulo", "ESTADO=SP", "TEL=1121785098",
          "CNPJ=66619345000136", "IE=148223065113"}},
        {"long names, a complement that fits, a city of particles, a small state, ISENTO, an I.M",
         [&](NfeIssuer& i) {
             // NOME is cut at 40 characters and NOMEFANTASIA at 35. The address with "SALA 3"
             // comes to 33 characters and fits. The city loses its third word, DOS, and the state
             // is turned into capitals.
             i.xNome.text = "INDUSTRIA E COMERCIO DE INSUMOS FARMACEUTICOS DO VALE LTDA";
             i.xFant.text = "INSUMOS FARMACEUTICOS DO VALE DO PARAIBA";
             i.xCpl.text = "SALA 3";
             i.xMun.text = "SAO JOSE DOS CAMPOS";
             i.uf.text = "sp";
             i.ie.text = "ISENTO";
             i.im.text = "12345";
         },
         {"NOME=INDUSTRIA E COMERCIO DE INSUMOS FARMACEU|cut", "NOMEFANTASIA=INSUMOS FARMACEUTICOS DO VALE DO PA|cut",
          "ENDERECO=RUA TENENTE AZEVEDO, 310 - SALA 3", "COMPLEMENTO=ACLIMACAO", "CEP=01528-000",
          "CIDADE=Sao Jose Campos", "ESTADO=SP", "TEL=1121785098", "CNPJ=66619345000136", "IE=ISENTO", "IM=12345"}},
        {"a complement that does not fit stays out; a street too long is cut",
         [&](NfeIssuer& i) {
             // Street and number alone come to 44 characters. The complement is left out and the
             // rest is cut at 40, which here falls right after the comma and its blank.
             i.xLgr.text = "AVENIDA DOUTOR JOSE BONIFACIO COUTINHO";
             i.nro.text = "1500";
             i.xCpl.text = "GALPAO 2";
         },
         {"NOME=ACLIMACAO PRODUTOS QUIMICOS LTDA", "NOMEFANTASIA=ACLIMACAO QUIMICA",
          "ENDERECO=AVENIDA DOUTOR JOSE BONIFACIO COUTINHO, |cut", "COMPLEMENTO=ACLIMACAO", "CEP=01528-000",
          "CIDADE=Sao Paulo", "ESTADO=SP", "TEL=1121785098", "CNPJ=66619345000136", "IE=148223065113"}},
        {"only what the invoice holds; an odd CEP as it is; an alphanumeric CNPJ; replaced letters",
         [](NfeIssuer& i) {
             // Starts from an empty issuer: a value the invoice lacks gives no column at all, not
             // an empty one. The CEP has six digits instead of eight, so it gets no mask. The CNPJ
             // loses its punctuation and its letters become capitals. The trade name is taken from
             // xNome and brings the replaced mark along.
             i = NfeIssuer{};
             i.cnpj.text = "12.abc.345/01de-35";
             i.xNome.text = "LABORATORIO ?RION";
             i.xNome.replaced = true;
             i.cep.text = "1528-00";
         },
         {"NOME=LABORATORIO ?RION|replaced", "NOMEFANTASIA=LABORATORIO ?RION|replaced", "CEP=1528-00",
          "CNPJ=12ABC34501DE35"}},
    };
    for (const Case& c : cases) {
        // A new issuer per case, so one change cannot leak into the next.
        NfeIssuer issuer = aclimacao();
        c.change(issuer);
        EXPECT_EQ(shown(supplierColumnsFromIssuer(issuer)), c.expected) << c.what;
    }
}

TEST(NfeSupplierColumns, CutValuesKeepTheWholeTextForTheNotices) {
    NfeIssuer issuer = aclimacao();
    issuer.xFant.text = "INSUMOS FARMACEUTICOS DO VALE DO PARAIBA";
    issuer.xLgr.text = "AVENIDA DOUTOR JOSE BONIFACIO COUTINHO";
    issuer.xCpl.text = "GALPAO 2";
    // Just the flag is set and the text stays plain, which shows that the notice follows the flag.
    issuer.xMun.replaced = true;
    const std::vector<NfeColumn> columns = supplierColumnsFromIssuer(issuer);
    // Notices come in column order. The one for the address quotes the whole text, including the
    // number and the complement that the cut value lost, so a column must carry more than its
    // value.
    EXPECT_EQ(importNotices(columns),
              (std::vector<std::string>{
                  "Nome Fantasia n\xE3o coube inteiro no campo e ficou \"INSUMOS FARMACEUTICOS DO VALE DO PA\"; na nota "
                  "est\xE1 \"INSUMOS FARMACEUTICOS DO VALE DO PARAIBA\".",
                  "Endere\xE7o n\xE3o coube inteiro no campo e ficou \"AVENIDA DOUTOR JOSE BONIFACIO COUTINHO, \"; na "
                  "nota est\xE1 \"AVENIDA DOUTOR JOSE BONIFACIO COUTINHO, 310 - GALPAO 2\".",
                  "Cidade: letras que o cadastro n\xE3o guarda foram trocadas pela letra sem acento ou por \"?\" (ficou "
                  "\"Sao Paulo\")."}));
    EXPECT_TRUE(importNotices(supplierColumnsFromIssuer(aclimacao())).empty());
}

TEST(NfeSupplierDifferences, OnlyRealDifferencesAndTheTradeNameUnticked) {
    // The demo's supplier 0008 as the register holds it.
    const std::map<std::string, std::string> registered = {
        {"NOME", "Aclimacao Produtos Quimicos Ltda"}, {"NOMEFANTASIA", "Aclimacao Quimica"},
        {"ENDERECO", "Rua Tenente Azevedo, 310"},     {"COMPLEMENTO", "Aclima\xE7\xE3o"},
        {"CEP", "01528-000"},                         {"CIDADE", "S\xE3o Paulo"},
        {"ESTADO", "SP"},                             {"TEL", "(11) 2178-5098"},
        {"CNPJ", "66.619.345/0001-36"},               {"IE", ""}};
    // Gives an empty text for a column the register lacks, so such a column compares like an empty
    // one.
    auto stored = [&](const std::string& column) {
        const auto it = registered.find(column);
        return it == registered.end() ? std::string() : it->second;
    };
    // Letter case, accents, blanks and punctuation are no difference: only the I.E the register lacks.
    EXPECT_EQ(supplierDifferences(supplierColumnsFromIssuer(aclimacao()), stored).size(), 1u);

    // Four fields change but three columns do, since street and number share ENDERECO.
    NfeIssuer moved = aclimacao();
    moved.xFant.text = "ACLIMACAO QUIMICA FINA";
    moved.xLgr.text = "RUA VERGUEIRO";
    moved.nro.text = "2000";
    moved.fone.text = "1121785099";
    const std::vector<NfeDifference> differences = supplierDifferences(supplierColumnsFromIssuer(moved), stored);
    std::vector<std::string> rows;
    for (const NfeDifference& d : differences)
        rows.push_back(d.invoice.column + ": " + d.registered + " -> " + d.invoice.value + (d.tickedByDefault ? " [x]" : " [ ]"));
    // The trade name is offered without a tick and the others with one. IE shows an empty
    // registered value, hence the two blanks before its arrow. NOME is absent because it differs
    // in letter case alone.
    EXPECT_EQ(rows, (std::vector<std::string>{"NOMEFANTASIA: Aclimacao Quimica -> ACLIMACAO QUIMICA FINA [ ]",
                                              "ENDERECO: Rua Tenente Azevedo, 310 -> RUA VERGUEIRO, 2000 [x]",
                                              "TEL: (11) 2178-5098 -> 1121785099 [x]",
                                              "IE:  -> 148223065113 [x]"}));
}

TEST(NfeSupplierDifferences, SameValueRulesByColumn) {
    struct Case { const char* column; const char* registered; const char* invoice; bool same; };
    // What counts as equal depends on the column. Punctuation is ignored in CEP, TEL and IE, but a
    // comma matters in ENDERECO. The name rows match because the invoice text is compared in its
    // stored form, without the "&" or the dropped DE. An empty registered value differs from a
    // filled one.
    const Case cases[] = {
        {"CEP", "01528-000", "01528000", true},     {"CEP", "01528-000", "01528001", false},
        {"TEL", "(11) 2178-5098", "1121785098", true},
        {"IE", "148.223.065.113", "148223065113", true}, {"IE", "isento", "ISENTO", true},
        {"ESTADO", "SP", "sp", true},               {"ESTADO", "SP", "RJ", false},
        {"CIDADE", "S\xE3o Paulo", "Sao  Paulo", true}, {"ENDERECO", "Rua A, 1", "Rua A 1", false},
        {"NOME", "Alfa  Cia", "ALFA & CIA", true},  // stored, the sign is gone
        {"NOMEFANTASIA", "Laboratorio Farmaceutico Sao Paulo", "LABORATORIO FARMACEUTICO DE SAO PAULO", true},
        {"NOMEFANTASIA", "Alfa", "Alfa Beta", false},
        {"CNPJ", "", "66619345000136", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sameSupplierValue(c.column, c.registered, c.invoice), c.same) << c.column << ": " << c.registered;
    // The mask needs 14 characters, letters allowed; the shorter "123" comes back as it is.
    EXPECT_EQ(shownCnpj("12ABC34501DE35"), "12.ABC.345/01DE-35");
    EXPECT_EQ(shownCnpj("123"), "123");
}
