/*
 * Lends the shared application and the beep handler to one test at a time and takes them back
 * afterwards, and fills and reads the supplier table around the record set.
 */
#include "tests/platform/widgets/widgets_fixture.h"

#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "platform/widgets/beep.h"


namespace quivanel::widgets::testing {

void SupplierSet::SetUp() {
    app.setMessageService(&messages);
    setBeepHandler([this] { ++beeps; });
    // As the program: every store and delete is written at once and the table read again.
    set.events.afterPost = [](ds::ClientDataSet& d) { d.applyUpdates(); d.refresh(); };
    // Applying comes first, so that the refresh reads a table that already lacks the deleted row.
    set.events.afterDelete = [](ds::ClientDataSet& d) { d.applyUpdates(); d.refresh(); };
}

void SupplierSet::TearDown() {
    // The handler holds this fixture's address and must not outlast it.
    setBeepHandler({});
    app.setMessageService(nullptr);
}

// The rows bypass set, so one already open needs a refresh to show them.
void SupplierSet::seed(const std::vector<std::pair<std::string, std::string>>& rows) {
    for (const auto& [code, name] : rows)
        connection.executeDirect("insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values (?, ?, ?)",
                                 {code, name, name});
}

std::vector<std::string> SupplierSet::stored(const std::string& column) { return db.storedByCode(column); }

std::vector<MessageKind> SupplierSet::messageKinds() const {
    std::vector<MessageKind> out;
    for (const auto& m : messages.recorded) out.push_back(m.kind);
    return out;
}

}  // namespace quivanel::widgets::testing
