#pragma once
// The cake level's share of the draggable tools' dispatch: every ingredient poured into the
// bowl, the batter into the tin, the tin into the oven and the baked cake onto its plate, with
// the two hand-over routines the ingredients run.
#include <vector>

#include "toolkit/ToolRoutines.h"

namespace levels {

// The kitchen's rows, in dispatch order.
kit::ToolGroup cakeRows();
// Wait and Wait1, reached by name from the rows.
std::vector<kit::NamedToolStep> cakeToolSteps();

// 1 s after a pour: the next tool (`obj1`) can be picked up and starts its idle action, and the
// used tool goes away. Hiding the tool ends every routine on it, so a second Wait started by a
// quick second touch of the bowl dies with the first one's last step.
tb::Routine Wait(kit::ApplicatorListener& tool);
// The whisk: 2 s of whisking, then `obj1` gives way to `obj2`, and 1 s later `obj3` (the bowl)
// can be picked up.
tb::Routine Wait1(kit::ApplicatorListener& tool);

}  // namespace levels
