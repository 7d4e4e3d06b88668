/*
 * Runs the checks that need no database first, and queries the register only for a CNPJ whose form
 * and check digits have passed.
 */
#include "window/rules/cnpj_check.h"

#include "platform/dataset/sql_query.h"
#include "window/rules/cnpj_rules.h"

namespace quivanel::window {

bool VerificaCNPJ(std::string_view typed, ds::SqlQuery& SQLQuery1, const std::string& currentCode,
                  fb::Transaction* within) {
    std::string fourteen;
    switch (preCheckCnpj(typed, fourteen)) {
        case CnpjVerdict::Acceptable: return true;
        case CnpjVerdict::Refused: return false;
        case CnpjVerdict::NeedsUniquenessCheck: break;
    }
    SQLQuery1.close();
    SQLQuery1.setSql(cnpjUniquenessSql(fourteen));
    SQLQuery1.open({}, within);
    if (SQLQuery1.eof()) return true;
    // The row found may be the supplier's own, which must not keep it from being stored again.
    return SQLQuery1.fieldAsString("CODIGO") == currentCode;
}

}  // namespace quivanel::window
