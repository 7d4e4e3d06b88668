#pragma once
// Where the panels that open over the editing panel lie, in the window's own coordinates.
#include <QRect>

namespace quivanel::window {

inline const QRect kSearchPanelGeometry(31, 80, 717, 449);
// The table panel's, which the duplicates and history panels take too: over the edits, the buttons left in sight.
inline const QRect kTablePanelGeometry(8, 64, 764, 487);

}  // namespace quivanel::window
