#pragma once
// The live view of the register: with the register's own tables at the version that posts the
// event of a change (db/historico.sql), every committed change of FORNECED, this program's or
// another's, is told to the attachments waiting for it, and the window reads the suppliers again
// while browsing. What the editing panel needs to know of the supplier being edited meanwhile.
#include "platform/dataset/field.h"

#include <string>

namespace quivanel::fb {
class Connection;
}

namespace quivanel::data {

// The version of the register's own tables from which the triggers post the event.
inline constexpr int kLiveChangesVersion = 3;
inline constexpr const char* kSupplierChangedEvent = "FORNECED_ALTERADO";

enum class EditedSupplier { Unchanged, Changed, Deleted };

// How the supplier `asRead` (a row of the supplier record set, as it was when the editing began)
// stands in the database now: one read of its row by its code.
EditedSupplier editedSupplierNow(fb::Connection& connection, const ds::Row& asRead);

// The notice on the editing panel; empty for Unchanged.
std::string editedSupplierNotice(EditedSupplier state);

}  // namespace quivanel::data
