#pragma once
// The doghouse level's share of the draggable tools' dispatch: the loose plank dropped on the
// gap, and the brush painting over the four bare spots.
#include "toolkit/ApplicatorListener.h"

namespace levels {

// The spots the brush paints, as its obj's children 0..3, in the order the scene lists them.
inline constexpr const char* kSpots[] = {"1", "2", "3", "4"};

// The garden's rows, in dispatch order.
kit::ToolGroup doghouseRows();

}  // namespace levels
