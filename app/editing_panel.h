#pragma once
// Builds the editing panel of the supplier window: labels and edits at their places, in their
// tab order, the code display, the navigator and the four buttons.
namespace quivanel::app {

class TFormFormulas;

void buildEditingPanel(TFormFormulas& form);

}  // namespace quivanel::app
