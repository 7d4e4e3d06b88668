/*
 * Checks how duplicate suppliers are found: each supplier is reduced to keys for CNPJ, trade name
 * and state registration, and suppliers with an equal key fall into one group. The key tests fix
 * what counts as equal, the group tests how equal keys join suppliers, and the last one the words
 * that tell the user what a member shares. An empty key means that there is nothing to compare,
 * and it joins nobody.
 */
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
    // The keys are only compared with each other, so their exact form is free to change as long as
    // the same pairs stay equal.
    for (const Case& c : cnpjs) EXPECT_EQ(cnpjKey(c.a) == cnpjKey(c.b), c.same) << c.a << " / " << c.b;
    EXPECT_EQ(cnpjKey("../-  "), "");

    // Blanks at the ends are dropped and a run of blanks or tabs counts as one, so "  Alfa \t
    // Quimica " equals "alfa quimica". A blank between words still counts.
    const Case names[] = {
        {"Drogaria S\xE3o Paulo", "DROGARIA SAO PAULO", true},
        {"  Alfa \t  Quimica ", "alfa quimica", true},
        {"\xC1gua Viva", "agua viva", true},
        {"Alfa Quimica", "AlfaQuimica", false},  // a missing blank is another name
        {"Tr\xEAs Irm\xE3os", "TR\xCAS IRMAOS", false},  // ê is no accent of the table; case touches a-z only
        {"Alfa & Cia", "Alfa Cia", false},       // signs stay: only accents are taken off
    };
    for (const Case& c : names) EXPECT_EQ(tradeNameKey(c.a) == tradeNameKey(c.b), c.same) << c.a << " / " << c.b;
    // A name of blanks alone must come out empty, or suppliers without a trade name would all form
    // one group.
    EXPECT_EQ(tradeNameKey(" \t "), "");
}

TEST(DuplicateGroups, EachKindGroupsAndNearMissesStayAlone) {
    // Each supplier either belongs to a group or misses one narrowly. The CNPJ shared by 0011 and
    // 0012 has wrong check digits (the first would have to be 8, not 5), so grouping depends on
    // equal characters and not on a valid number.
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

    // A member holds its supplier's position in the vector that was passed in, so the groups can
    // be read only along with that same vector.
    auto codes = [&](const DuplicateGroup& g) {
        std::vector<std::string> c;
        for (const DuplicateMember& m : g.members) c.push_back(suppliers[m.index].code);
        return c;
    };
    // Stops here on another count, since the lines below index three groups.
    ASSERT_EQ(groups.size(), 3u);
    // Membership passes along a chain: 0001 and 0002 share the CNPJ, 0002 and 0013 the name Beta,
    // and so 0001 and 0013 stand together with nothing in common. Groups follow their first
    // supplier's place in the input, and members keep the input order.
    EXPECT_EQ(codes(groups[0]), (std::vector<std::string>{"0001", "0002", "0013"}));
    EXPECT_EQ(codes(groups[1]), (std::vector<std::string>{"0003", "0004"}));
    EXPECT_EQ(codes(groups[2]), (std::vector<std::string>{"0011", "0012"}));

    // Why each is there.
    const auto& chain = groups[0].members;
    // A flag says that the member shares this key with some other member, not with all. Only 0002,
    // the middle of the chain, has both.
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

TEST(DuplicateKeys, AnIeIsItsDigitsWithinItsState) {
    // The state is part of the key, with its case and surrounding blanks ignored. Without it,
    // equal numbers issued by two states would look like one registration.
    EXPECT_EQ(ieKey("110.042.490.114", "SP"), ieKey("110042490114", " sp"));
    EXPECT_EQ(ieKey("P-01100424.3/002", "SP"), ieKey("011004243002", "SP"));  // digits only, as compared
    EXPECT_NE(ieKey("110.042.490.114", "SP"), ieKey("110.042.490.114", "MG"));
    EXPECT_NE(ieKey("110.042.490.114", "SP"), ieKey("110.042.490.115", "SP"));
    // Texts without a digit give no key, so "ISENTO" needs no exact spelling.
    for (const char* none : {"", "ISENTO", "isento", " ./- "}) EXPECT_EQ(ieKey(none, "SP"), "") << none;
    // Without a state the number cannot be placed, so even a full one gives no key.
    EXPECT_EQ(ieKey("110.042.490.114", ""), "");
    EXPECT_EQ(ieKey("110.042.490.114", "  "), "");
}

TEST(DuplicateGroups, SuppliersSharingAnIeInOneStateGroup) {
    // The last two values are the state registration and its state; the tests above leave them
    // out, which makes them empty.
    std::vector<SupplierFacts> suppliers = {
        {"0001", "Alfa Ltda", "Alfa", "", "", "110.042.490.114", "SP"},
        {"0002", "Beta Ltda", "Beta", "", "", "110042490114", "SP"},       // 0001's, without the mask
        {"0003", "Gama Ltda", "Gama", "", "", "110.042.490.114", "MG"},    // the same digits in another state
        {"0004", "Delta Ltda", "Delta", "", "", "ISENTO", "SP"},
        {"0005", "Epsilon Ltda", "Epsilon", "", "", "ISENTO", "SP"},       // exempt twice is no duplicate
        {"0006", "Zeta Ltda", "Zeta", "", "", "99.999.99-3", ""},
        {"0007", "Eta Ltda", "Eta", "", "", "99999993", ""},               // without a state, never
        {"0008", "Teta Ltda", "Alfa", "", "", "", "SP"},                   // 0001's trade name
    };
    const std::vector<DuplicateGroup> groups = findDuplicateGroups(suppliers);
    // 0001 links both others, 0002 by registration and 0008 by trade name. 0006 and 0007 have the
    // same digits, 99999993, but no state and so no group.
    ASSERT_EQ(groups.size(), 1u);
    const auto& m = groups[0].members;
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(suppliers[m[0].index].code, "0001");
    EXPECT_EQ(suppliers[m[1].index].code, "0002");
    EXPECT_EQ(suppliers[m[2].index].code, "0008");
    EXPECT_EQ(sharedWhat(m[0]), "Nome fantasia e I.E");
    EXPECT_EQ(sharedWhat(m[1]), "I.E");
    EXPECT_EQ(sharedWhat(m[2]), "Nome fantasia");
}

TEST(DuplicateGroups, WhatAMemberSharesInWords) {
    struct Case { bool cnpj, name, ie; const char* what; };
    const Case cases[] = {
        {true, false, false, "CNPJ"},          {false, true, false, "Nome fantasia"},
        {true, true, false, "CNPJ e nome fantasia"}, {true, false, true, "CNPJ e I.E"},
        {true, true, true, "CNPJ, nome fantasia e I.E"},
    };
    // The 0 is the member's index; the flags follow as CNPJ, trade name and registration. Two
    // things are joined by "e", three by a comma and "e", and "nome fantasia" has its capital only
    // at the start.
    for (const Case& c : cases) EXPECT_EQ(sharedWhat({0, c.cnpj, c.name, c.ie}), c.what);
}
