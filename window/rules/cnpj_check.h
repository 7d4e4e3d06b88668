#pragma once
// The CNPJ of a supplier being stored: acceptable when it holds no CNPJ character at all, or when
// its 14 characters carry the right check digits and no other supplier holds it.
#include <string>
#include <string_view>

namespace quivanel::ds {
class SqlQuery;
}
namespace quivanel::fb {
class Transaction;
}

namespace quivanel::window {

// `typed`: the CNPJ edit's text without its mask literals; `currentCode`: the CODIGO of the
// supplier being stored; `within`, when given, the transaction the uniqueness read runs in. Leaves
// the query open with the uniqueness statement when it ran it.
bool VerificaCNPJ(std::string_view typed, ds::SqlQuery& SQLQuery1, const std::string& currentCode,
                  fb::Transaction* within = nullptr);

}  // namespace quivanel::window
