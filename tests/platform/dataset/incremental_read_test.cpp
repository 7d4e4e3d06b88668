// Which reading statements may be brought up to date from their changed rows alone: any other
// form is read whole again, since its changed rows cannot be selected or placed by one column.
#include "platform/dataset/incremental_read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace quivanel::ds;

TEST(PlainSelect, OnlyColumnsOfOneTableInTheOrderOfOneColumn) {
    struct Case {
        const char* sql;
        const char* orderBy;  // null: not plain
    } cases[] = {
        {"select CODIGO, NOME from FORNECED order by NOMEFANTASIA", "NOMEFANTASIA"},
        {"SELECT CODIGO, NOME\n  from FORNECED\torder by CNPJ ", "CNPJ"},
        {"select CODIGO from FORNECED where CIDADE = 'X' order by NOME", nullptr},
        {"select CODIGO from FORNECED order by NOME desc", nullptr},
        {"select CODIGO from FORNECED order by NOME, CODIGO", nullptr},
        {"select CODIGO, upper(NOME) from FORNECED order by NOME", nullptr},
        {"select distinct NOME from FORNECED order by NOME", nullptr},
        {"select first 10 NOME from FORNECED order by NOME", nullptr},
        {"select F.CODIGO from FORNECED F, NFISCAL N order by CODIGO", nullptr},
        {"select CODIGO from FORNECED", nullptr},
    };
    for (const Case& c : cases) {
        const auto plain = parsePlainSelect(c.sql);
        ASSERT_EQ(plain.has_value(), c.orderBy != nullptr) << c.sql;
        if (!plain) continue;
        EXPECT_EQ(plain->orderBy, c.orderBy) << c.sql;
        EXPECT_EQ(plain->table, "FORNECED") << c.sql;
        EXPECT_EQ(plain->columns, "CODIGO, NOME") << c.sql;
    }
}

// The rows a change log lists, merged into the cache: the cache afterwards holds exactly the rows
// it held whose keys were not listed plus the rows found, in the order (rows of equal ordering
// value in any order), whether a listed row kept its place, moved, went or is new, and also when
// the cache holds a row out of its place (a rename applied in it before the re-read).
TEST(KeyedMerge, HoldsTheUnlistedRowsAndTheFoundOnesInTheOrder) {
    using Rows = std::vector<std::vector<std::string>>;  // code, trade name, phone
    struct Case {
        const char* what;
        Rows cache;
        std::vector<std::string> keys;
        Rows found;
    } cases[] = {
        {"an edit that keeps its place",
         {{"1", "Alfa", "a"}, {"2", "Beta", "b"}, {"3", "Gama", "c"}},
         {"2"},
         {{"2", "Beta", "B"}}},
        {"the first and the last edited",
         {{"1", "Alfa", "a"}, {"2", "Beta", "b"}, {"3", "Gama", "c"}},
         {"3", "1"},
         {{"1", "Alfa", "A"}, {"3", "Gama", "C"}}},
        {"a rename that moves it",
         {{"1", "Alfa", "a"}, {"2", "Beta", "b"}, {"3", "Gama", "c"}},
         {"1"},
         {{"1", "Zeta", "a"}}},
        {"a deletion", {{"1", "Alfa", "a"}, {"2", "Beta", "b"}, {"3", "Gama", "c"}}, {"2"}, {}},
        {"a new one", {{"1", "Alfa", "a"}, {"3", "Gama", "c"}}, {"2"}, {{"2", "Beta", "b"}}},
        {"a change of code",
         {{"1", "Alfa", "a"}, {"2", "Beta", "b"}, {"3", "Gama", "c"}},
         {"9", "2"},
         {{"9", "Beta", "b"}}},
        {"one of equal trade names",
         {{"1", "Beta", "a"}, {"2", "Beta", "b"}, {"3", "Beta", "c"}, {"4", "Gama", "d"}},
         {"2"},
         {{"2", "Beta", "B"}}},
        {"the cache holding a rename out of its place",
         {{"1", "Zeta", "a"}, {"2", "Beta", "b"}, {"3", "Gama", "c"}},
         {"1", "3"},
         {{"1", "Zeta", "a"}, {"3", "Gama", "C"}}},
        {"nothing listed", {{"1", "Alfa", "a"}}, {}, {}},
    };
    const auto rowsOf = [](const Rows& texts) {
        std::vector<Row> rows;
        for (const auto& t : texts) rows.push_back({Value{t[0]}, Value{t[1]}, Value{t[2]}});
        return rows;
    };
    for (const Case& c : cases) {
        std::vector<Row> cache = rowsOf(c.cache);
        std::vector<Value> keys(c.keys.begin(), c.keys.end());
        std::vector<Row> expected;
        for (const Row& row : cache)
            if (std::find(keys.begin(), keys.end(), row[0]) == keys.end()) expected.push_back(row);
        for (const Row& row : rowsOf(c.found)) expected.push_back(row);

        applyMerge(cache, planKeyedMerge(cache, rowsOf(c.found), keys, 0, 1));
        for (std::size_t i = 1; i < cache.size(); ++i)
            EXPECT_FALSE(std::get<std::string>(cache[i][1]) < std::get<std::string>(cache[i - 1][1]))
                << c.what << ": out of order at " << i;
        const auto byCode = [](const Row& a, const Row& b) { return std::get<std::string>(a[0]) < std::get<std::string>(b[0]); };
        std::sort(cache.begin(), cache.end(), byCode);
        std::sort(expected.begin(), expected.end(), byCode);
        EXPECT_EQ(cache, expected) << c.what;
    }
}
