#pragma once
// The suppliers every benchmark reads: a full register of realistic rows, Windows-1252 accents,
// some NULLs, the codes 0001 to 9999.
#include <string>

namespace quivanel::fb {
class Connection;
}

namespace quivanel::bench {

inline constexpr int kSupplierRows = 9999;

// Inserts the suppliers into an empty FORNECED in one transaction.
void fillSuppliers(fb::Connection& connection);

// Twelve digits followed by their two CNPJ check digits.
std::string withCheckDigits(std::string twelve);

// Runs the statements of db/indexes.sql, each committed by itself.
void createIndexes(fb::Connection& connection);

}  // namespace quivanel::bench
