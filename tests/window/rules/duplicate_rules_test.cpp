#include "window/rules/duplicate_rules.h"

#include <gtest/gtest.h>

using namespace quivanel::window;

TEST(DuplicateKeys, CompareAsTheChecksDo) {
    struct Case { const char* a; const char* b; bool same; };
    const Case cnpjs[] = {
        {"11.222.333/0001-81", "11222333000181", true},
        {"12.abc.345/01de-35", "12ABC34501DE35", true},
        {"11.222.333/0001-81", "11.222.333/0001-82", false},
        {" 11 222 333 0001 81", "11222333000181", true},
    };
    for (const Case& c : cnpjs) EXPECT_EQ(cnpjKey(c.a) == cnpjKey(c.b), c.same) << c.a << " / " << c.b;
    EXPECT_EQ(cnpjKey("../-  "), "");

    const Case names[] = {
        {"Drogaria S\xE3o Paulo", "DROGARIA SAO PAULO", true},
        {"  Alfa \t  Quimica ", "alfa quimica", true},
        {"\xC1gua Viva", "agua viva", true},
        {"Alfa Quimica", "AlfaQuimica", false},  // a missing blank is another name
        {"Tr\xEAs Irm\xE3os", "TR\xCAS IRMAOS", false},  // ê is no accent of the table; case touches a-z only
        {"Alfa & Cia", "Alfa Cia", false},       // signs stay: only accents are taken off
    };
    for (const Case& c : names) EXPECT_EQ(tradeNameKey(c.a) == tradeNameKey(c.b), c.same) << c.a << " / " << c.b;
    EXPECT_EQ(tradeNameKey(" \t "), "");
}

TEST(DuplicateGroups, EachKindGroupsAndNearMissesStayAlone) {
    const std::vector<SupplierFacts> suppliers = {
        {"0001", "Alfa Ltda", "Alfa", "11.222.333/0001-81", "Campinas"},
        {"0002", "Beta Ltda", "Beta", "11222333000181", ""},          // CNPJ of 0001 without punctuation
        {"0003", "Gama Ltda", "Gama Quimica", "", ""},
        {"0004", "Gama SA", "GAMA  QU\xCDMICA", "", ""},             // 0003 in capitals, accent, two blanks
        {"0005", "Delta", "Delta", "", ""},                           // empty CNPJs never group
        {"0006", "Epsilon", "Epsilon", "", ""},
        {"0007", "Zeta", "Zeta", "11.222.333/0001-82", ""},           // one digit off 0001
        {"0008", "Eta", "Gama Quimicas", "", ""},                     // one letter more
        {"0009", "Teta", "   ", "", ""},                              // blank names never group
        {"0010", "Iota", "", "", ""},
        {"0011", "Capa", "Capa", "22.333.444/0001-55", ""},
        {"0012", "Lambda", "capa", "22333444000155", ""},             // both CNPJ and name of 0011
        {"0013", "Mi", "BETA", "", ""},                               // name of 0002, which shares 0001's CNPJ
    };
    const std::vector<DuplicateGroup> groups = findDuplicateGroups(suppliers);

    auto codes = [&](const DuplicateGroup& g) {
        std::vector<std::string> c;
        for (const DuplicateMember& m : g.members) c.push_back(suppliers[m.index].code);
        return c;
    };
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(codes(groups[0]), (std::vector<std::string>{"0001", "0002", "0013"}));
    EXPECT_EQ(codes(groups[1]), (std::vector<std::string>{"0003", "0004"}));
    EXPECT_EQ(codes(groups[2]), (std::vector<std::string>{"0011", "0012"}));

    // Why each is there.
    const auto& chain = groups[0].members;
    EXPECT_TRUE(chain[0].sameCnpj && !chain[0].sameTradeName);
    EXPECT_TRUE(chain[1].sameCnpj && chain[1].sameTradeName);
    EXPECT_TRUE(!chain[2].sameCnpj && chain[2].sameTradeName);
    EXPECT_TRUE(groups[1].members[0].sameTradeName && !groups[1].members[0].sameCnpj);
    EXPECT_TRUE(groups[2].members[1].sameCnpj && groups[2].members[1].sameTradeName);
}

TEST(DuplicateGroups, NoneInARegisterWithoutDuplicates) {
    EXPECT_TRUE(findDuplicateGroups({}).empty());
    EXPECT_TRUE(findDuplicateGroups({{"0001", "A", "A", "", ""}, {"0002", "B", "B", "", ""}}).empty());
}
