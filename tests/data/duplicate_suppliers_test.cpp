// The register as the duplicates list reads it: the keys of every supplier for the grouping, then
// the whole rows of those picked, few (read by code) or most (read in one pass).
#include "data/duplicate_suppliers.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

using namespace quivanel;

namespace {

TEST(PickedSuppliers, ComeWholeInTheOrderPickedFromKeysWithoutNamesOrCity) {
    fixtures::TestDatabase db;
    std::string sql;
    char code[8];
    for (int i = 1; i <= 200; ++i) {
        std::snprintf(code, sizeof code, "%04d", i);
        sql += std::string("insert into FORNECED (CODIGO, NOME, NOMEFANTASIA, CIDADE, CNPJ, PRAZO_PAGAMENTO) values ('") +
               code + "', 'Nome " + code + "', 'Fantasia " + code + "', 'Cidade', '" + std::to_string(i % 7) + "', " +
               std::to_string(i) + ");\n";
    }
    db.runSql(sql);
    fb::Connection connection(db.embeddedSettings());
    const std::vector<data::ReadSupplier> whole = data::readSuppliers(connection);
    ASSERT_EQ(whole.size(), 200u);

    // None, a few (fewer than a batch of codes and more), and nearly all in reverse.
    std::vector<std::size_t> most;
    for (std::size_t i = 199; i >= 10; --i) most.push_back(i);
    const std::vector<std::vector<std::size_t>> picks = {
        {}, {7}, {150, 3, 99}, {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36, 38,
                                 40, 42, 44, 46, 48, 50, 52, 54, 56, 58, 60, 62, 64, 66, 68, 70, 72, 74, 76, 78,
                                 80, 82, 84, 86, 88, 90, 92, 94, 96, 98, 100, 102, 104, 106, 108, 110, 112, 114,
                                 116, 118, 120, 122, 124, 126, 128, 130, 132, 134, 136, 138, 140, 142}, most};
    for (const std::vector<std::size_t>& pick : picks) {
        SCOPED_TRACE(pick.size());
        const std::vector<data::ReadSupplier> picked =
            data::readPickedSuppliers(connection, [&](const std::vector<window::SupplierFacts>& keys) {
                EXPECT_EQ(keys.size(), 200u);
                EXPECT_EQ(keys[5].code, "0006");
                EXPECT_EQ(keys[5].nomeFantasia, "Fantasia 0006");
                EXPECT_EQ(keys[5].cnpj, "6");
                EXPECT_EQ(keys[5].nome, "");
                EXPECT_EQ(keys[5].cidade, "");
                return pick;
            });
        ASSERT_EQ(picked.size(), pick.size());
        for (std::size_t k = 0; k < pick.size(); ++k) {
            EXPECT_EQ(picked[k].row, whole[pick[k]].row);
            EXPECT_EQ(picked[k].tradeNameUpper, whole[pick[k]].tradeNameUpper);
            EXPECT_EQ(picked[k].facts.nome, whole[pick[k]].facts.nome);
            EXPECT_EQ(picked[k].facts.cidade, "Cidade");
        }
    }
}

}  // namespace
