#pragma once
// The suite's tables at a pharmacy after some years: a register of 9999 suppliers, each with a
// valid CNPJ of its own and a trade name in the register's form, and the five tables that record
// suppliers by trade name filled with rows spread as such tables are, a few suppliers owning most
// of them.
#include "bench/format_batch_run.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quivanel::fb {
class Connection;
}

namespace quivanel::bench {

// Rows of NFISCAL, COMPRAS, ESTLOTE, MOVEST and COMPEDID; `scale` 1 gives 200,000, 100,000,
// 100,000, 1,000,000 and 100,000.
using ChildTableSizes = std::array<std::int64_t, 5>;
ChildTableSizes childTableSizes(double scale);

// The suppliers of the register, codes 0001 to 9999.
std::vector<BatchSupplier> registerSuppliers();

// Inserts `suppliers` into an empty FORNECED.
void fillRegister(fb::Connection& connection, const std::vector<BatchSupplier>& suppliers);

// The supplier of each rank, 1 the largest: the n-th largest owns about 1/n of the share of the
// largest (the largest about 10% of every table, one of rank 9000 about one row in 90,000).
std::string codeOfRank(int rank);

// Fills the five tables: each row carries its supplier's trade name, one in seven in capitals;
// one in fifty names a supplier no longer in the register, one in a hundred is NULL.
void fillChildTables(fb::Connection& connection, const std::vector<BatchSupplier>& suppliers,
                     const ChildTableSizes& sizes);

}  // namespace quivanel::bench
