#pragma once
// What the tests of the re-reads that take only what was written since share: the reading
// statement in the table panel's three orders, names and CNPJs that sort near each other and
// alike, random changes by this workstation and another, and the comparison of a cache with a
// full read.
#include "platform/dataset/client_data_set.h"
#include "platform/dataset/field.h"
#include "platform/dataset/provider.h"
#include "platform/firebird/connection.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace quivanel::fixtures {

inline constexpr const char* kColumns =
    "CODIGO, NOME, NOMEFANTASIA, ENDERECO, COMPLEMENTO, CEP, CIDADE, ESTADO, TEL, FAX, E_MAIL, SITE, CNPJ, IE, IM, "
    "PRAZO_PAGAMENTO";
inline const char* const kOrders[] = {"NOMEFANTASIA", "NOME", "CNPJ"};

inline std::string select(const char* order) {
    return std::string("select ") + kColumns + " from FORNECED order by " + order;
}

// Repeated values, letter case, accents, trailing blanks, empty and NULL.
inline const std::optional<std::string> kNames[] = {
    "Alfa", "alfa", "Alfa ", "Beta", "\xC1gua Viva", "Zeta", "Drogaria", "Drogaria Sul", "", std::nullopt, "Beta",
};
inline const std::optional<std::string> kCnpjs[] = {"11.222.333/0001-81", "11222333000181", "", std::nullopt,
                                                    "99.999.999/9999-99", "00.000.000/0000-00"};

inline std::string show(const ds::Value& v) { return fb::isNull(v) ? "<null>" : ds::displayText(v); }

// The ordering value as the database compares it: trailing blanks do not count.
inline std::string ordering(const ds::Value& v) {
    std::string s = show(v);
    return s.erase(s.find_last_not_of(' ') + 1);
}

inline std::string rowText(const ds::Row& row) {
    std::string s;
    for (const auto& v : row) s += show(v) + "|";
    return s;
}

// Random changes of the suppliers: another workstation's in a transaction of its own, this one's
// through its record set. Each writer changes only the rows whose code begins with its own digit,
// so that neither waits for the other's locks; codes are chosen among those `reading` sees.
class RandomChanges {
public:
    // With `codeChanges`, another workstation's changes also give suppliers new codes.
    RandomChanges(fb::Connection& reading, unsigned seed, bool codeChanges)
        : reading_(reading), codeChanges_(codeChanges), random(seed) {}

    template <class T, std::size_t N>
    const T& pick(const T (&values)[N]) {
        return values[std::uniform_int_distribution<std::size_t>(0, N - 1)(random)];
    }
    bool chance(int percent) { return std::uniform_int_distribution<int>(1, 100)(random) <= percent; }
    static fb::Value value(const std::optional<std::string>& v) { return v ? fb::Value{*v} : fb::Value{fb::Null{}}; }

    // A code whose first digit is one of `owners`, or nothing.
    std::optional<std::string> someCode(const std::string& owners) {
        fb::Transaction transaction = reading_.startTransaction(fb::TransactionKind::ReadOnly);
        fb::Statement statement(transaction, "select CODIGO from FORNECED order by CODIGO");
        statement.execute();
        std::vector<std::string> codes;
        while (statement.fetch())
            if (owners.find(statement.text(0)[0]) != std::string::npos) codes.emplace_back(statement.text(0));
        if (codes.empty()) return std::nullopt;
        return codes[std::uniform_int_distribution<std::size_t>(0, codes.size() - 1)(random)];
    }

    // Another workstation's insert, delete, rename, other change or (with code changes) new code of
    // a row whose code begins with `owner`, in `transaction`; new codes count up from `nextCode`.
    void remoteChange(fb::Transaction& transaction, int& nextCode, const char* owner) {
        const int what = std::uniform_int_distribution<int>(0, codeChanges_ ? 4 : 3)(random);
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
        } else if (what == 3) {
            fb::Statement(transaction, "update FORNECED set NOME = ?, CNPJ = ?, CIDADE = 'Outra' where CODIGO = ?")
                .execute({value(pick(kNames)), value(pick(kCnpjs)), *code});
        } else {
            fb::Statement(transaction, "update FORNECED set CODIGO = ?, NOMEFANTASIA = ? where CODIGO = ?")
                .execute({std::to_string(nextCode++), value(pick(kNames)), *code});
        }
    }

    // This workstation's insert, delete or change of a row whose code begins with 1, through `set`,
    // which writes it and re-reads at once; `beforeWrite` runs just before.
    void localChange(ds::ClientDataSet& set, int& nextCode, const std::function<void()>& beforeWrite = [] {}) {
        const int what = std::uniform_int_distribution<int>(0, 3)(random);
        const auto code = someCode("1");
        if (what == 0 || !code) {
            set.insert();
            set.fieldByName("CODIGO").setAsString(std::to_string(nextCode++));
            set.fieldByName("NOMEFANTASIA").setValue(value(pick(kNames)));
            set.fieldByName("CNPJ").setValue(value(pick(kCnpjs)));
            beforeWrite();
            set.post();
            return;
        }
        ASSERT_TRUE(set.locateKey(*code));
        beforeWrite();
        if (what == 1) {
            set.remove();
            return;
        }
        set.edit();
        if (what == 2) set.fieldByName("NOMEFANTASIA").setValue(value(pick(kNames)));
        else set.fieldByName("CNPJ").setValue(value(pick(kCnpjs))), set.fieldByName("NOME").setValue(value(pick(kNames)));
        set.post();
    }

private:
    fb::Connection& reading_;
    bool codeChanges_;

public:
    std::mt19937 random;
};

// `set`'s cache holds what a full read through `checking` gives now: the same rows, the ordering
// column in the same order (rows of equal value in any order).
inline void expectSameAsFullRead(fb::Connection& checking, const ds::ClientDataSet& set, const std::string& when) {
    const ds::ReadResult full = ds::Provider(checking, "FORNECED", "CODIGO").read(set.commandText());
    const auto order = set.fieldIndex(set.orderingField());
    ASSERT_TRUE(order);
    std::vector<std::string> ours, theirs, ourOrder, theirOrder;
    for (const auto& row : set.rows()) ours.push_back(rowText(row)), ourOrder.push_back(ordering(row[*order]));
    for (const auto& row : full.rows) theirs.push_back(rowText(row)), theirOrder.push_back(ordering(row[*order]));
    if (ourOrder != theirOrder) ADD_FAILURE() << when << ": not in the order of a full read";
    std::sort(ours.begin(), ours.end());
    std::sort(theirs.begin(), theirs.end());
    std::vector<std::string> onlyOurs, onlyTheirs;
    std::set_difference(ours.begin(), ours.end(), theirs.begin(), theirs.end(), std::back_inserter(onlyOurs));
    std::set_difference(theirs.begin(), theirs.end(), ours.begin(), ours.end(), std::back_inserter(onlyTheirs));
    EXPECT_EQ(onlyOurs, onlyTheirs) << when << ": the rows the cache holds and a full read does not, and back";
}

}  // namespace quivanel::fixtures
