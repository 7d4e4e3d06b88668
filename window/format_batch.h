#pragma once
// "Formatar Nomes": the corporate and trade names of every supplier in the register's name form,
// each supplier validated, stored and written to the database in turn.
#include <cstddef>
#include <functional>

namespace quivanel::data {
class TDM;
}

namespace quivanel::window {

// How far the batch has come: suppliers stored so far, of how many.
using BatchProgress = std::function<void(std::size_t done, std::size_t total)>;

// Visits every supplier that exists when it starts exactly once, in the record set's present
// order, finding each by its code, so the rows moving after a store skip nobody and repeat
// nobody. The stores share transactions of a bounded size (TDM::beginStoreBatch), and the table
// is re-read once at the end instead of after every store. Returns when every supplier was stored
// and committed and the record that was current is current again (when it still exists): the
// caller then says "Pronto". The first refused or failed store stops it: that store is undone
// alone, the stores before it are committed before any box, that supplier stays in editing as the
// batch and the validation left it, and the error is rethrown (ds::SilentRefusal when the
// validation has already shown its box). When the connection is lost, what was committed stays
// and the rest is rolled back; the table is re-read as soon as no supplier is being edited.
void formataNomesDosFornecedores(data::TDM& dm, const BatchProgress& progress);

}  // namespace quivanel::window
