#pragma once
// A value going into or coming out of a statement: NULL, Windows-1252 text, a whole number, a
// floating-point number, or (going in) the id of a BLOB the transaction wrote (platform/firebird/blob.h).
#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace quivanel::fb {

using Null = std::monostate;
// The engine's ISC_QUAD, as its 8 bytes.
struct BlobId {
    std::array<unsigned char, 8> bytes{};
    bool operator==(const BlobId&) const = default;
};
using Value = std::variant<Null, std::string, std::int64_t, double, BlobId>;
using Params = std::vector<Value>;

inline bool isNull(const Value& v) { return std::holds_alternative<Null>(v); }

enum class ColumnType { Text, Integer, Float, Other };

struct ColumnInfo {
    std::string name;       // alias as the statement names it
    ColumnType type = ColumnType::Other;
    std::size_t capacity = 0;  // characters for text columns (one byte each in WIN1252)
    bool nullable = true;
    bool fixedWidth = false;   // CHAR: comes back padded with blanks to its capacity
};

}  // namespace quivanel::fb
