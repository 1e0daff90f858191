#pragma once
// The room level's share of the draggable tools' dispatch: the litter into the open bag, the
// closed bag into the bin (with the bin opening while the bag is carried), the cleaning towel
// into the bucket, the wet towel onto the cleaner and the cleaner's cloth over the dust, with the
// bag's routine after it has gone into the bin.
#include <vector>

#include "toolkit/ToolRoutines.h"

namespace levels {

// The pieces of litter: the bag closes once each has shown its own picture among the first
// this many children of the shared obj1.
inline constexpr size_t kLitter = 8;

// The room's rows, in dispatch order, with the closed bag's drag-begin and drag-end rows.
kit::ToolGroup roomRows();
// trash, reached by name from the bag's row.
std::vector<kit::NamedToolStep> roomToolSteps();

// 1 s after the bag reaches the bin the bin shuts (obj hidden, obj1 shown), 1 s later obj3's
// animation plays, and 1 s after that the next step (Hand) comes. The bag only turns invisible,
// so the routine runs on to its end.
tb::Routine trash(kit::ApplicatorListener& tool);

}  // namespace levels
