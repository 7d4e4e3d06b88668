// Several workstations work on the register at once, each with its own connection and record
// set, inserting, editing, renaming and deleting suppliers for a few seconds. Afterwards every
// store a workstation was told had succeeded is in the database, no code is held twice, and no
// renamed supplier's other tables disagree with it unless the user was told so.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <map>
#include <random>
#include <thread>

#include "platform/dataset/errors.h"
#include "platform/firebird/connection.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "tests/faults/headless_workstation.h"
#include "tests/support/test_database.h"

using namespace quivanel;
using namespace std::chrono_literals;

namespace {

constexpr int kWorkstations = 8;
constexpr auto kRunFor = 3s;
// Suppliers every workstation edits, each in a column of its own, so that what each was told it
// stored can be checked apart while they still contend for the same rows. Columns the validation
// leaves alone: a typed I.E would be checked by its state's rule.
constexpr const char* kSharedCodes[] = {"0001", "0002"};
constexpr const char* kOwnColumn[kWorkstations] = {"ENDERECO", "COMPLEMENTO", "CIDADE", "TEL",
                                                   "FAX",      "E_MAIL",      "SITE",   "IM"};
// The five tables that record suppliers by trade name, with the column that finds the rows
// written for one supplier.
constexpr struct {
    const char* table;
    const char* key;
} kRecordingTables[] = {
    {"NFISCAL", "NUMERO"}, {"COMPRAS", "CODIGO"}, {"ESTLOTE", "LOTE"}, {"MOVEST", "CODIGO"}, {"COMPEDID", "ITEM"}};

struct OwnSupplier {
    std::int64_t rows;  // the key of the rows the other tables hold for it
    std::string nome, tradeName;
    bool told = false;  // a store of it was refused with a message: its other tables may lag
};

// What one workstation did and was told.
struct Tally {
    int operations = 0, refusals = 0, rowChanged = 0;
    int sameCode = 0;  // inserts given a new code because another took theirs, then stored again
    std::map<std::string, OwnSupplier> own;      // by CODIGO: inserted and not deleted
    std::map<std::string, std::string> written;  // shared CODIGO -> value last stored in its column
    std::vector<std::string> unexpected;
};

// The rows other programs of the suite write for a supplier under its trade name.
void recordInOtherTables(fb::Connection& connection, std::int64_t key, const std::string& tradeName) {
    connection.executeDirect("insert into NFISCAL (NUMERO, FORNECEDOR) values (?, ?)", {key, tradeName});
    connection.executeDirect("insert into COMPRAS (CODIGO, FORNECEDOR) values (?, ?)", {key, tradeName});
    connection.executeDirect(
        "insert into ESTLOTE (COMPONENTE, LOTE, FORNECEDOR, LOCAL_ESTOQUE) values ('C1', ?, ?, 'A')",
        {std::to_string(key), tradeName});
    connection.executeDirect("insert into MOVEST (CODIGO, FORNECEDOR) values (?, ?)", {key, tradeName});
    connection.executeDirect("insert into COMPEDID (PEDIDO, ITEM, FORNECEDOR) values (1, ?, ?)", {key, tradeName});
}

void work(int station, const fb::ConnectionSettings& settings, std::chrono::steady_clock::time_point end,
          Tally& tally) {
    fixtures::HeadlessWorkstation ws(settings);
    ds::ClientDataSet& set = ws.dm.Fornecedor;
    std::mt19937 random(static_cast<unsigned>(station));
    const std::string me = std::to_string(station);
    set.open();
    for (int n = 1; std::chrono::steady_clock::now() < end; ++n) {
        ++tally.operations;
        const std::string step = std::to_string(n);
        const auto pick = tally.own.empty()
                              ? tally.own.end()
                              : std::next(tally.own.begin(), static_cast<long>(random() % tally.own.size()));
        const int choice =
            pick == tally.own.end() ? static_cast<int>(random() % 2) * 4 : static_cast<int>(random() % 5);
        ws.boxes.clear();
        OwnSupplier* storing = nullptr;
        try {
            switch (choice) {
                case 0: {  // a new supplier; another workstation may take the same code first
                    set.insert();
                    const OwnSupplier added{station * 100000 + n, "Razao " + me + " Item " + step,
                                            "Posto " + me + " Item " + step};
                    set.fieldByName("NOME").setAsString(added.nome);
                    set.fieldByName("NOMEFANTASIA").setAsString(added.tradeName);
                    // A code taken meanwhile is replaced by the next one; the user stores again.
                    std::string code;
                    for (int attempt = 1;; ++attempt) {
                        code = set.fieldByName("CODIGO").asString();
                        try {
                            set.post();
                            break;
                        } catch (const data::SupplierCodeTaken&) {
                            ++tally.sameCode;
                            if (attempt == 10) throw;
                        }
                    }
                    tally.own[code] = added;
                    recordInOtherTables(ws.dm.SQLConnection1, added.rows, added.tradeName);
                    break;
                }
                case 1:  // its legal name
                case 2:  // its trade name, carried into the other tables
                case 3: {
                    if (!set.locateKey(pick->first)) {
                        tally.unexpected.push_back("supplier " + pick->first + " missing from the record set");
                        break;
                    }
                    if (choice == 3) {
                        set.remove();
                        tally.own.erase(pick);
                        break;
                    }
                    const std::string value = (choice == 1 ? "Razao " : "Posto ") + me + " Nome " + step;
                    set.edit();
                    set.fieldByName(choice == 1 ? "NOME" : "NOMEFANTASIA").setAsString(value);
                    storing = &pick->second;
                    set.post();
                    (choice == 1 ? storing->nome : storing->tradeName) = value;
                    break;
                }
                case 4: {  // a supplier every workstation edits: update conflicts are expected
                    const std::string code = kSharedCodes[random() % 2];
                    const std::string value = me + "-" + step;
                    if (!set.locateKey(code)) {
                        tally.unexpected.push_back("shared supplier " + code + " missing");
                        break;
                    }
                    set.edit();
                    set.fieldByName(kOwnColumn[station]).setAsString(value);
                    set.post();
                    tally.written[code] = value;
                    break;
                }
            }
        } catch (const ds::ApplyError& e) {
            ++tally.refusals;  // shown to the user; the record came back to be corrected
            const auto kind = e.cause() ? e.cause()->kind() : fb::ErrorKind::Other;
            tally.rowChanged += kind == fb::ErrorKind::UpdateConflict;
            if (storing) storing->told = true;
        } catch (const ds::SilentRefusal&) {
            ++tally.refusals;
            if (ws.boxes.empty()) tally.unexpected.push_back("a store refused without a message");
            if (storing) storing->told = true;
        } catch (const std::exception& e) {
            tally.unexpected.push_back(e.what());
        }
        if (set.editing()) set.cancel();
    }
    set.close();
}

class Columns {
public:
    explicit Columns(const fb::ConnectionSettings& settings) : connection_(settings) {}
    // The first column of each row of a statement, as text.
    std::vector<std::string> rows(const std::string& sql, const fb::Params& params = {}) {
        fb::Transaction t = connection_.startTransaction();
        fb::Statement s(t, sql);
        s.execute(params);
        std::vector<std::string> out;
        while (s.fetch()) out.push_back(s.isNull(0) ? "<null>" : std::string(s.text(0)));
        return out;
    }

private:
    fb::Connection connection_;
};

TEST(Workstations, StoreAtOnceWithoutLosingWhatTheyWereToldWasStored) {
    fixtures::TestDatabase db;
    db.runSql(
        "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0001', 'Alfa Comercial Ltda', 'Alfa');\n"
        "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0002', 'Beta Comercial Ltda', 'Beta');\n");
    const fb::ConnectionSettings settings = fixtures::LoopbackServer::get().settingsFor(db.file());

    std::vector<Tally> tallies(kWorkstations);
    {
        const auto end = std::chrono::steady_clock::now() + kRunFor;
        std::vector<std::jthread> stations;
        for (int k = 0; k < kWorkstations; ++k)
            stations.emplace_back([&, k] {
                try {
                    work(k, settings, end, tallies[k]);
                } catch (const std::exception& e) {
                    tallies[k].unexpected.push_back(std::string("workstation ended: ") + e.what());
                }
            });
    }

    Columns database(settings);
    EXPECT_TRUE(database.rows("select CODIGO from FORNECED group by CODIGO having count(*) > 1").empty());
    int operations = 0, refusals = 0, sameCode = 0, rowChanged = 0, lost = 0, disagreeing = 0;
    for (int k = 0; k < kWorkstations; ++k) {
        const Tally& t = tallies[k];
        operations += t.operations;
        refusals += t.refusals;
        sameCode += t.sameCode;
        rowChanged += t.rowChanged;
        for (const std::string& e : t.unexpected) ADD_FAILURE() << "workstation " << k << ": " << e;
        for (const auto& [code, s] : t.own) {
            const auto found =
                database.rows("select NOME || '|' || NOMEFANTASIA from FORNECED where CODIGO = ?", {code});
            if (found != std::vector<std::string>{s.nome + "|" + s.tradeName}) {
                ++lost;
                ADD_FAILURE() << "workstation " << k << " stored " << code << " as " << s.nome << "|" << s.tradeName;
            }
            if (s.told) continue;
            for (const auto& [table, key] : kRecordingTables) {
                const auto names =
                    database.rows(std::string("select FORNECEDOR from ") + table + " where " + key + " = ?",
                                  {std::to_string(s.rows)});
                if (names != std::vector<std::string>{s.tradeName}) {
                    ++disagreeing;
                    ADD_FAILURE() << table << " does not name " << code << " " << s.tradeName;
                }
            }
        }
        for (const auto& [code, value] : t.written) {
            const auto found =
                database.rows(std::string("select ") + kOwnColumn[k] + " from FORNECED where CODIGO = ?", {code});
            if (found != std::vector<std::string>{value}) {
                ++lost;
                ADD_FAILURE() << "workstation " << k << " stored " << value << " into " << code;
            }
        }
    }
    std::cout << "workstations " << kWorkstations << ", operations " << operations << ", refusals " << refusals
              << " (row changed meanwhile " << rowChanged << "), new codes given for a code taken meanwhile "
              << sameCode << ", lost " << lost << ", propagations half applied without a message " << disagreeing
              << "\n";
    EXPECT_GT(operations, kWorkstations * 10);
    EXPECT_GT(refusals + sameCode, 0) << "the workstations never met each other";
}

}  // namespace
