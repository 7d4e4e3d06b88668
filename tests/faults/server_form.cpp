/*
 * Directs the form fixture to a server and reads the database back over an attachment separate
 * from the program's.
 */
#include "tests/faults/server_form.h"

#include "platform/firebird/connection.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"

namespace quivanel::fixtures {

void ServerForm::useServer(const LoopbackServer& s) {
    server = s;
    iniLines.push_back(iniLine("IP DO SERVIDOR CENTRAL", server.host));
    accountUser = "SYSDBA";
    accountPassword = server.password;
}

std::string ServerForm::queryOne(const std::string& sql, const fb::Params& params) const {
    // A new transaction for each call sees what is committed by then, and none of the program's
    // uncommitted work.
    fb::Connection reader(workstationSettings());
    fb::Transaction t = reader.startTransaction();
    fb::Statement s(t, sql);
    s.execute(params);
    if (!s.fetch()) return "<none>";
    if (s.isNull(0)) return "<null>";
    const fb::Value v = s.value(0);
    if (auto n = std::get_if<std::int64_t>(&v)) return std::to_string(*n);
    return std::string(s.text(0));
}

std::string ServerForm::supplierNamesOf(const std::string& table) const {
    return queryOne("select list(FORNECEDOR, ',') from (select FORNECEDOR from " + table + " order by FORNECEDOR)");
}

}  // namespace quivanel::fixtures
