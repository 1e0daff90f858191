#pragma once
// The dinner table's share of the draggable tools' dispatch: the chairs pushed in at the table,
// the candle, the champagne, the soup and the salad set on their marks, and one plate, spoon and
// glass tool laying the four places in turn, with the rest each plate and glass comes back to.
#include "toolkit/ApplicatorListener.h"

namespace levels {

// The table's four places: four chairs to seat, four settings of plate, spoon and glass.
inline constexpr size_t kPlaces = 4;
// How small a plate and a glass lie while nobody holds them (full size while dragged).
inline constexpr float kPlateRestScale = 0.8010051f;
inline constexpr float kGlassRestScale = 0.7504258f;

// The dining room's rows, in dispatch order, with the plate's and the glass's drag-end rows.
kit::ToolGroup dinnerRows();

}  // namespace levels
