// Which reading statements may be brought up to date from their changed rows alone: any other
// form is read whole again, since its changed rows cannot be selected or placed by one column.
#include "platform/dataset/incremental_read.h"

#include <gtest/gtest.h>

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
