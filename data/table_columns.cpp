/*
 * Joins kSupplierColumns in array order, so supplierColumn() positions fit the rows selected.
 */
#include "data/table_columns.h"

namespace quivanel::data {

std::string supplierColumnList() {
    std::string list;
    for (const char* column : kSupplierColumns) list += std::string(list.empty() ? "" : ", ") + column;
    return list;
}

}  // namespace quivanel::data
