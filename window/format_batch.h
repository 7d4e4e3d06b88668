#pragma once
// The window's side of "Formatar Nomes" (TDM::FormatarNomes runs the batch): the notice of how
// far it has come.
#include "data/format_names.h"

class QLabel;

namespace quivanel::window {

// Tells the batch's progress on `notice`, shown beside the trade name at its first call; the
// window is painted at most every 100 ms (and at the start), the user's input left waiting.
// `notice` outlives the batch; the caller hides it when the batch ends.
data::BatchProgress progressShownOn(QLabel& notice);

}  // namespace quivanel::window
