#pragma once
// The supplier window started as the program starts, against a database server instead of the
// embedded engine: the server named in QUIVANEL.INI, its account in CONEXAO.INI. Rows are seeded
// before the start; once the server holds the database, the test reads it through the server.
#include <string>

#include "platform/firebird/value.h"
#include "tests/app/form_fixture.h"

namespace quivanel::fixtures {

struct ServerForm : FormFixture {
    LoopbackServer server;

    void useServer(const LoopbackServer& s);
    // The test's own attachment, as another workstation's.
    fb::ConnectionSettings workstationSettings() const { return server.settingsFor(db.file()); }
    // The first column of the first row ("<none>" without rows, "<null>" for NULL).
    std::string queryOne(const std::string& sql, const fb::Params& params = {}) const;
    // FORNECEDOR of every row of one of the five tables, in one text: "Beta,Beta,Outro".
    std::string supplierNamesOf(const std::string& table) const;
};

}  // namespace quivanel::fixtures
