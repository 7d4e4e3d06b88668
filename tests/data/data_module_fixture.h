#pragma once
// A data module over a fresh embedded database, with a window link that records what the
// handlers asked of the window.
#include "config/suite_config.h"
#include "data/udm.h"
#include "tests/support/test_database.h"

#include <functional>

namespace quivanel::fixtures {

struct RecordingWindowLink : data::SupplierWindowLink {
    int focusRequests = 0;
    int colourRestores = 0;
    bool searching = false;
    std::function<bool()> validation = [] { return true; };
    data::RememberedSupplier pair;

    void focusEditFormula() override { ++focusRequests; }
    bool searchButtonEnabled() const override { return !searching; }
    bool validaFornecedor() override { return validation(); }
    void voltarCorDBEdit() override { ++colourRestores; }
    data::RememberedSupplier& remembered() override { return pair; }
};

struct DataModuleFixture {
    TestDatabase db;
    config::SuiteConfig config;
    RecordingWindowLink window;
    data::TDM dm{config, window};

    DataModuleFixture() { dm.SQLConnection1.settings() = db.embeddedSettings(); }

    void seedCodes(std::initializer_list<const char*> codes) {
        std::string sql;
        for (const char* c : codes)
            sql += std::string("insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('") + c + "', 'Fornecedor " +
                   c + "', 'Fantasia " + c + "');\n";
        db.runSql(sql);
    }
};

}  // namespace quivanel::fixtures
