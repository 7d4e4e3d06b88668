/*
 * Reads whole tables through the caller's connection into sorted text lines, so that two snapshots
 * can be compared with ==.
 */
#include "tests/support/table_rows.h"

#include "platform/dataset/field.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"

#include <algorithm>

namespace quivanel::fixtures {

std::vector<std::string> tableRows(fb::Connection& connection, const std::string& table) {
    std::vector<std::string> rows;
    fb::Transaction t = connection.startTransaction();
    // The name goes into the statement as it stands, so it must be a plain table name.
    fb::Statement s(t, "select * from " + table);
    s.execute();
    while (s.fetch()) {
        std::string row;
        for (std::size_t i = 0; i < s.columns().size(); ++i)
            row += s.columns()[i].name + "=" + (s.isNull(i) ? "<null>" : ds::displayText(s.value(i))) + ";";
        rows.push_back(std::move(row));
    }
    t.commit();
    // The select has no order by, so the engine may return the rows in any order. Equal rows all
    // stay, so a duplicated row shows as a difference.
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::map<std::string, std::vector<std::string>> supplierTables(fb::Connection& connection) {
    std::map<std::string, std::vector<std::string>> tables;
    for (const char* t : {"FORNECED", "NFISCAL", "COMPRAS", "ESTLOTE", "MOVEST", "COMPEDID"})
        tables[t] = tableRows(connection, t);
    return tables;
}

}  // namespace quivanel::fixtures
