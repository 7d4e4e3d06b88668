#pragma once
// The history of FORNECED (db/historico.sql, from version 4 on) as the supplier record set's change
// log: after a store, and when another workstation's change is told, the record set reads again
// only the suppliers the history lists since its last read, never the whole table.
#include "platform/dataset/change_log.h"

#include <memory>

namespace quivanel::data {

// The version of the register's own tables from which the history can serve as the change log.
inline constexpr int kChangeLogVersion = 4;

std::shared_ptr<const ds::ChangeLog> supplierChangeLog();

}  // namespace quivanel::data
