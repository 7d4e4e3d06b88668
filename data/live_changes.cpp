#include "data/live_changes.h"

#include "data/table_columns.h"
#include "platform/dataset/provider.h"
#include "platform/firebird/connection.h"

namespace quivanel::data {

EditedSupplier editedSupplierNow(fb::Connection& connection, const ds::Row& asRead) {
    const ds::Provider provider(connection, "FORNECED", "CODIGO");
    // The same columns, read the same way as the record set's, compare value by value.
    const ds::ReadResult now =
        provider.read("select " + supplierColumnList() + " from FORNECED where CODIGO = ?", {asRead.at(0)});
    if (now.rows.empty()) return EditedSupplier::Deleted;
    return now.rows.front() == asRead ? EditedSupplier::Unchanged : EditedSupplier::Changed;
}

std::string editedSupplierNotice(EditedSupplier state) {
    switch (state) {
        case EditedSupplier::Changed:
            // The store is refused only when the other changed a field this edit changed too.
            return "Outra esta\xE7\xE3o alterou este fornecedor enquanto ele era editado. Se ela alterou um campo "
                   "que voc\xEA tamb\xE9m alterou, a grava\xE7\xE3o ser\xE1 recusada; cancele a edi\xE7\xE3o para ver os "
                   "dados atuais.";
        case EditedSupplier::Deleted:
            return "Outra esta\xE7\xE3o excluiu este fornecedor enquanto ele era editado. Cancele a edi\xE7\xE3o "
                   "para ver a lista atual; para mant\xEA-lo no cadastro, inclua-o novamente.";
        case EditedSupplier::Unchanged:
            break;
    }
    return {};
}

}  // namespace quivanel::data
