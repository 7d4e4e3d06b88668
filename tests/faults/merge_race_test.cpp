// A merge racing another workstation over the loopback server: the list was read, then the other
// workstation stored one of the two suppliers (or still holds it when the merge runs). The merge
// is refused with nothing written, and the other's store stands.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <thread>

#include "data/duplicate_suppliers.h"
#include "data/supplier_merge.h"
#include "platform/firebird/connection.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "tests/faults/headless_workstation.h"
#include "tests/support/table_rows.h"
#include "tests/support/test_database.h"

using namespace quivanel;
using namespace std::chrono_literals;

namespace {

// A fresh database on the loopback server with two duplicates and rows under their names.
struct Race {
    fixtures::TestDatabase db;
    fb::ConnectionSettings settings;
    fb::Connection merging;  // the workstation that merges

    Race() {
        db.runSql(
            "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA, CNPJ) values ('0001', 'Alfa Quimica Ltda', 'Alfa "
            "Quimica', '11222333000181');\n"
            "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA, CNPJ) values ('0002', 'Alfa Comercial Ltda', 'Alfa "
            "Comercial', '11.222.333/0001-81');\n"
            "insert into NFISCAL (NUMERO, FORNECEDOR) values (1, 'Alfa Quimica');\n"
            "insert into NFISCAL (NUMERO, FORNECEDOR) values (2, 'ALFA COMERCIAL');\n"
            "insert into ESTLOTE (COMPONENTE, LOTE, FORNECEDOR, LOCAL_ESTOQUE) values ('C1', 'L2', 'ALFA COMERCIAL', "
            "'A');\n"
            "insert into MOVEST (CODIGO, FORNECEDOR) values (2, 'ALFA COMERCIAL');\n");
        settings = fixtures::LoopbackServer::get().settingsFor(db.file());
        merging.settings() = settings;
    }

    data::ReadSupplier read(const std::string& code) {
        for (data::ReadSupplier& s : data::readSuppliers(merging))
            if (s.facts.code == code) return s;
        ADD_FAILURE() << "no supplier " << code;
        return {};
    }

    std::map<std::string, std::vector<std::string>> rows() {
        fb::Connection look(settings);
        return fixtures::supplierTables(look);
    }

    // The other workstation stores `column` of supplier `code` through its record set, with the
    // save-time validation and, for a trade name, its propagation. The CNPJ check is off there, as
    // at the pharmacies where the shared CNPJs came from: with it on, neither could be stored.
    void otherStores(const std::string& code, const std::string& column, const std::string& value) {
        fixtures::HeadlessWorkstation other(settings);
        other.config().validarCnpj = "N";
        ds::ClientDataSet& set = other.dm.Fornecedor;
        set.open();
        ASSERT_TRUE(set.locateKey(code));
        set.edit();
        set.fieldByName(column).setAsString(value);
        set.post();
        ASSERT_FALSE(set.hasPendingChanges());
        ASSERT_TRUE(other.boxes.empty());
    }
};

}  // namespace

TEST(MergeRace, AStoreOfEitherSupplierAfterTheListWasReadRefusesTheMerge) {
    struct Case { const char* code; const char* column; const char* value; };
    const Case cases[] = {
        {"0002", "TEL", "5555-0000"},                        // the merged supplier
        {"0001", "NOMEFANTASIA", "Alfa Quimica Matriz"},     // the kept one renamed, its rows carried
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Race race;
        const data::ReadSupplier kept = race.read("0001"), merged = race.read("0002");
        race.otherStores(c.code, c.column, c.value);
        const auto afterTheStore = race.rows();
        EXPECT_THROW(data::mergeSupplier(race.merging, kept, merged), data::SupplierChangedMeanwhile);
        EXPECT_EQ(race.rows(), afterTheStore);
        fb::Connection look(race.settings);
        fb::Transaction t = look.startTransaction();
        fb::Statement s(t, std::string("select ") + c.column + " from FORNECED where CODIGO = ?");
        s.execute({std::string(c.code)});
        ASSERT_TRUE(s.fetch());
        EXPECT_EQ(s.text(0), c.value);
    }
}

TEST(MergeRace, AStoreStillOpenMakesTheMergeWaitAndDecides) {
    // What the other workstation holds, uncommitted, when the merge runs: a row of the merged
    // supplier, or a row of the five tables under its name.
    struct Held { const char* table; const char* rowStart; const char* update; const char* from; const char* to; };
    const Held helds[] = {
        {"FORNECED", "CODIGO=0002;", "update FORNECED set TEL = '5555-0000' where CODIGO = '0002'", "TEL=<null>",
         "TEL=5555-0000"},
        {"NFISCAL", "NUMERO=2;", "update NFISCAL set SERIE = 'X' where NUMERO = 2", "SERIE=<null>", "SERIE=X"},
    };
    for (const Held& h : helds) {
        for (const bool otherCommits : {true, false}) {
            SCOPED_TRACE(std::string(h.table) + (otherCommits ? ", the other commits" : ", the other rolls back"));
            Race race;
            const data::ReadSupplier kept = race.read("0001"), merged = race.read("0002");
            const auto before = race.rows();

            fb::Connection other(race.settings);
            fb::Transaction held = other.startTransaction();
            fb::Statement(held, h.update).execute();
            auto merge =
                std::async(std::launch::async, [&] { return data::mergeSupplier(race.merging, kept, merged); });
            // Whether the merge is already waiting on the row or starts after the other ended, the
            // outcome is the same; the pause only makes the waiting the likely road.
            EXPECT_EQ(merge.wait_for(500ms), std::future_status::timeout) << "the merge did not wait for the row";
            otherCommits ? held.commit() : held.rollback();

            if (otherCommits) {
                EXPECT_THROW(merge.get(), data::SupplierChangedMeanwhile);
                auto expected = before;
                for (std::string& row : expected[h.table])
                    if (row.rfind(h.rowStart, 0) == 0) row.replace(row.find(h.from), std::strlen(h.from), h.to);
                EXPECT_EQ(race.rows(), expected);
            } else {
                EXPECT_EQ(merge.get(), (data::TradeNameRows{1, 0, 1, 1, 0}));
                const auto after = race.rows();
                EXPECT_EQ(after.at("FORNECED").size(), 1u);
                EXPECT_EQ(after.at("NFISCAL"),
                          (std::vector<std::string>{
                              "NUMERO=1;SERIE=<null>;EMISSAO=<null>;FORNECEDOR=Alfa Quimica;VALOR_TOTAL=<null>;",
                              "NUMERO=2;SERIE=<null>;EMISSAO=<null>;FORNECEDOR=Alfa Quimica;VALOR_TOTAL=<null>;"}));
            }
        }
    }
}
