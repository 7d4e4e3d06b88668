#pragma once
// Builds the editing panel of the supplier window: labels and edits at their places, in their
// tab order, the code display, the navigator and the buttons.
#include <vector>

namespace quivanel::widgets {
class DBEdit;
}

namespace quivanel::app {

class TFormFormulas;

void buildEditingPanel(TFormFormulas& form);

// The panel's data-aware edits in tab order, as its table of edits lists them.
std::vector<widgets::DBEdit*> editingPanelEdits(const TFormFormulas& form);

}  // namespace quivanel::app
