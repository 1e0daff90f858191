#pragma once
// The toilet level's share of the draggable tools' dispatch: the cleaner poured on the dirty
// floor, the sponge working it into foam, the wiper taking foam and dirt away, the germ spray on
// the germs and the brush in the bowl, with the routines that hand each job to the next tool.
#include <vector>

#include "toolkit/ToolRoutines.h"

namespace levels {

// The bathroom's rows, in dispatch order, and the spray's drag-end row.
kit::ToolGroup toiletRows();
// backToScene, brushComes and commodeHandle, reached by name from the rows.
std::vector<kit::NamedToolStep> toiletToolSteps();

// 3 s after the floor is clean: the floor screen (obj1, which holds the wiper) closes and obj3
// comes into the room, in one step, so hiding the wiper's own screen cannot cut it short.
tb::Routine backToScene(kit::ApplicatorListener& tool);
// 2 s after the fifth spray the brush (obj) comes and the spray goes away.
tb::Routine brushComes(kit::ApplicatorListener& tool);
// 3 s after the bowl is clean the flush popup (obj1) comes and the brush goes away.
tb::Routine commodeHandle(kit::ApplicatorListener& tool);

}  // namespace levels
