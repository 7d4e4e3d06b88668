#pragma once
// The order in which Firebird's "order by" lists the values of one column, for a database of
// Windows-1252 text under its binary collation: NULL first, numbers by value, text byte by byte
// (unsigned), the shorter text padded with blanks.
#include "platform/dataset/field.h"

#include <string_view>

namespace quivanel::ds {

int compareAsDatabase(std::string_view a, std::string_view b);
bool orderedBefore(const Value& a, const Value& b);

}  // namespace quivanel::ds
