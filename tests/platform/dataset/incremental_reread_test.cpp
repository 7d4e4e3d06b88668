// The re-read after a store, insert or delete reads only what was written since the last read.
// Proven against a full read after random sequences of this workstation's own stores and another
// workstation's inserts, updates, deletes and renames (some of them committed only after a re-read
// began), in the three orders of the table panel, on the embedded engine and over the loopback
// server.
#include "platform/dataset/client_data_set.h"
#include "platform/dataset/provider.h"
#include "platform/firebird/connection.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>

using namespace quivanel;
using ds::ClientDataSet;

namespace {

constexpr const char* kColumns =
    "CODIGO, NOME, NOMEFANTASIA, ENDERECO, COMPLEMENTO, CEP, CIDADE, ESTADO, TEL, FAX, E_MAIL, SITE, CNPJ, IE, IM, "
    "PRAZO_PAGAMENTO";
const char* const kOrders[] = {"NOMEFANTASIA", "NOME", "CNPJ"};

std::string select(const char* order) { return std::string("select ") + kColumns + " from FORNECED order by " + order; }

// Names that sort near each other and alike: repeated values, letter case, accents, blanks, NULL.
const std::optional<std::string> kNames[] = {
    "Alfa", "alfa", "Alfa ", "Beta", "\xC1gua Viva", "Zeta", "Drogaria", "Drogaria Sul", "", std::nullopt, "Beta",
};
const std::optional<std::string> kCnpjs[] = {"11.222.333/0001-81", "11222333000181", "", std::nullopt,
                                             "99.999.999/9999-99", "00.000.000/0000-00"};

std::string show(const ds::Value& v) { return fb::isNull(v) ? "<null>" : ds::displayText(v); }

// The ordering value as the database compares it: trailing blanks do not count.
std::string ordering(const ds::Value& v) {
    std::string s = show(v);
    return s.erase(s.find_last_not_of(' ') + 1);
}

std::string rowText(const ds::Row& row) {
    std::string s;
    for (const auto& v : row) s += show(v) + "|";
    return s;
}

class IncrementalReread : public ::testing::TestWithParam<bool> {
protected:
    fixtures::TestDatabase db;
    fb::ConnectionSettings settings() const {
        return GetParam() ? fixtures::LoopbackServer::get().settingsFor(db.file()) : db.embeddedSettings();
    }
    fb::Connection local{settings()}, remote{settings()}, checking{settings()};
    ClientDataSet set{ds::Provider(local, "FORNECED", "CODIGO"), select(kOrders[0])};
    std::mt19937 random{20261218};
    int scrolls = 0;

    template <class T, std::size_t N>
    const T& pick(const T (&values)[N]) {
        return values[std::uniform_int_distribution<std::size_t>(0, N - 1)(random)];
    }
    bool chance(int percent) { return std::uniform_int_distribution<int>(1, 100)(random) <= percent; }
    fb::Value value(const std::optional<std::string>& v) { return v ? fb::Value{*v} : fb::Value{fb::Null{}}; }

    // A code of the table whose first digit is one of `owners` (each workstation changes only its
    // own rows, so that neither waits for the other's locks), or nothing.
    std::optional<std::string> someCode(const std::string& owners) {
        fb::Transaction transaction = checking.startTransaction(fb::TransactionKind::ReadOnly);
        fb::Statement statement(transaction, "select CODIGO from FORNECED order by CODIGO");
        statement.execute();
        std::vector<std::string> codes;
        while (statement.fetch())
            if (owners.find(statement.text(0)[0]) != std::string::npos) codes.emplace_back(statement.text(0));
        if (codes.empty()) return std::nullopt;
        return codes[std::uniform_int_distribution<std::size_t>(0, codes.size() - 1)(random)];
    }

    // Another workstation's change, in `transaction`, to the rows whose code begins with `owner`.
    void remoteChange(fb::Transaction& transaction, int& nextCode, const char* owner) {
        const int what = std::uniform_int_distribution<int>(0, 3)(random);
        const auto code = someCode(owner);
        if (what == 0 || !code) {
            fb::Statement(transaction, "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA, CNPJ, PRAZO_PAGAMENTO) "
                                       "values (?, ?, ?, ?, ?)")
                .execute({std::to_string(nextCode++), value(pick(kNames)), value(pick(kNames)), value(pick(kCnpjs)),
                          std::int64_t{30}});
        } else if (what == 1) {
            fb::Statement(transaction, "delete from FORNECED where CODIGO = ?").execute({*code});
        } else if (what == 2) {  // a rename
            fb::Statement(transaction, "update FORNECED set NOMEFANTASIA = ? where CODIGO = ?")
                .execute({value(pick(kNames)), *code});
        } else {
            fb::Statement(transaction, "update FORNECED set NOME = ?, CNPJ = ?, CIDADE = 'Outra' where CODIGO = ?")
                .execute({value(pick(kNames)), value(pick(kCnpjs)), *code});
        }
    }

    // This workstation's change through the record set, which writes it and re-reads at once.
    void localChange(int& nextCode) {
        const int what = std::uniform_int_distribution<int>(0, 3)(random);
        const auto code = someCode("1");
        if (what == 0 || !code) {
            set.insert();
            set.fieldByName("CODIGO").setAsString(std::to_string(nextCode++));
            set.fieldByName("NOMEFANTASIA").setValue(value(pick(kNames)));
            set.fieldByName("CNPJ").setValue(value(pick(kCnpjs)));
            set.post();
            return;
        }
        ASSERT_TRUE(set.locateKey(*code));
        if (what == 1) {
            set.remove();
            return;
        }
        set.edit();
        if (what == 2) set.fieldByName("NOMEFANTASIA").setValue(value(pick(kNames)));
        else set.fieldByName("CNPJ").setValue(value(pick(kCnpjs))), set.fieldByName("NOME").setValue(value(pick(kNames)));
        set.post();
    }

    // The cache holds what a full read gives now: the same rows, the ordering column in the same
    // order (rows of equal value in any order).
    void expectSameAsFullRead(const std::string& when) {
        const ds::ReadResult full = ds::Provider(checking, "FORNECED", "CODIGO").read(set.commandText());
        const auto order = set.fieldIndex(set.orderingField());
        ASSERT_TRUE(order);
        std::vector<std::string> ours, theirs, ourOrder, theirOrder;
        for (const auto& row : set.rows()) ours.push_back(rowText(row)), ourOrder.push_back(ordering(row[*order]));
        for (const auto& row : full.rows) theirs.push_back(rowText(row)), theirOrder.push_back(ordering(row[*order]));
        EXPECT_EQ(ourOrder, theirOrder) << when;
        std::sort(ours.begin(), ours.end());
        std::sort(theirs.begin(), theirs.end());
        EXPECT_EQ(ours, theirs) << when;
    }

    void SetUp() override {
        set.setOrderingField(kOrders[0]);
        set.events.afterPost = [](ClientDataSet& d) { d.applyUpdates(); d.refresh(); };
        set.events.afterDelete = [](ClientDataSet& d) { d.applyUpdates(); d.refresh(); };
        set.events.afterScroll = [this](ClientDataSet&) { ++scrolls; };
        std::string seed;
        for (int i = 0; i < 30; ++i)
            seed += "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA, CNPJ) values ('" + std::to_string(1500 + i) +
                    "', 'Fornecedor', '" + (i % 3 ? "Beta" : "Alfa") + "', '11.222.333/0001-81');\n";
        for (int i = 0; i < 30; ++i)
            for (int owner : {2500, 3500})
                seed += "insert into FORNECED (CODIGO, NOMEFANTASIA) values ('" + std::to_string(owner + i) + "', 'Gama');\n";
        db.runSql(seed);
        set.open();
    }
};

TEST_P(IncrementalReread, GivesTheCacheOfAFullRead) {
    int localCode = 1001, remoteCode = 2001, heldCode = 3001, partial = 0, refreshes = 0;
    std::optional<fb::Transaction> held;  // another workstation's changes not yet committed
    for (int step = 0; step < 240; ++step) {
        const std::string when = "step " + std::to_string(step) + " ordered by " + set.orderingField();
        if (chance(8)) {  // the table panel's sort buttons
            set.close();
            const char* order = pick(kOrders);
            set.setCommandText(select(order));
            set.setOrderingField(order);
            set.open();
        }
        if (chance(35)) {
            fb::Transaction transaction = remote.startTransaction();
            remoteChange(transaction, remoteCode, "2");
            transaction.commit();
        }
        if (!held && chance(20)) {
            held.emplace(remote.startTransaction());
            remoteChange(*held, heldCode, "3");
        }
        const std::size_t rowBefore = set.recNo().value_or(0);
        const int scrollsBefore = scrolls;
        if (chance(60)) {
            localChange(localCode);
        } else {
            set.refresh();
            EXPECT_EQ(scrolls, scrollsBefore) << when << ": a re-read runs no after-scroll";
            EXPECT_EQ(set.recNo().value_or(0), std::min(rowBefore, set.recordCount() - 1)) << when;
        }
        ++refreshes;
        if (set.lastRead().rowsFetched < set.recordCount()) ++partial;
        if (held && chance(40)) {  // committed after a re-read that began while it was open
            held->commit();
            held.reset();
        }
        if (!held) {
            set.refresh();
            expectSameAsFullRead(when);
        }
        if (HasFailure()) return;
    }
    EXPECT_GT(partial, refreshes / 3) << "most re-reads read only the rows written since";
}

TEST_P(IncrementalReread, OneStoreReadsOneRow) {
    ASSERT_TRUE(set.locateKey(std::string("1503")));
    set.edit();
    set.fieldByName("NOMEFANTASIA").setAsString("Zeta");
    set.post();
    EXPECT_EQ(set.lastRead().rowsFetched, 1u);
    expectSameAsFullRead("after one store");
}

// Past the changed rows worth reading alone, and after a delete elsewhere, the table is read whole.
TEST_P(IncrementalReread, ManyChangesOrADeleteElsewhereAreReadWhole) {
    remote.executeDirect("update FORNECED set CIDADE = 'Outra'");  // all 90 rows
    set.refresh();
    EXPECT_EQ(set.lastRead().rowsFetched, set.recordCount());
    expectSameAsFullRead("after every row changed");
    remote.executeDirect("delete from FORNECED where CODIGO = '2500'");
    set.refresh();
    EXPECT_EQ(set.lastRead().rowsFetched, set.recordCount());
    expectSameAsFullRead("after a delete elsewhere");
}

INSTANTIATE_TEST_SUITE_P(Engines, IncrementalReread, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Loopback" : "Embedded"; });

}  // namespace
