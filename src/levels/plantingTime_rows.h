#pragma once
// The planting level's share of the draggable tools' dispatch: the broom sweeping the dirt off
// the bed, six shovel strokes digging the hole, the seed dropped in and four waterings that grow
// the plant, with the tool steps they reach by name. Each tool brings the next one in by name
// after a delay (`shovel`, `seeding`, `showering`), and the can's `done` routine ends the level.
#include <vector>

#include "toolkit/ToolRoutines.h"

namespace levels {

// The garden's rows, in dispatch order: contact rows and the two drag-end rows.
kit::ToolGroup plantingRows();
// shovel, seeding, showering and done, reached by name from the rows.
std::vector<kit::NamedToolStep> plantingToolSteps();

// The plant pictures under the can's obj: sprout, seedling, bud, flower.
inline constexpr size_t kPlantStages = 4;

// The can, once the flower is out: 2 s later the garden's visitors (obj1, obj2) show their
// pictures, 2 s after that the completion panel comes and the can goes. Hiding the can ends every
// other `done` still waiting on it, so more waterings bring the panel only once.
tb::Routine done(kit::ApplicatorListener& tool);

}  // namespace levels
