#pragma once
// The dog level's share of the draggable tools' dispatch: the shovel picking up after the dog,
// the grooming chain (tissue on the nose, sponge on the mud, a new collar, the comb), the water
// bottle and the food pack, with the three routines only these tools run.
#include <vector>

#include "toolkit/ToolRoutines.h"

namespace levels {

// The grooming tools in the order they hand the drag on to each other. Each one's child 0 is its
// finished mark, shown when its task is done.
inline constexpr const char* kGroomingChain[] = {"tissue", "sponge", "collar", "comb"};

// The dog level's rows, in dispatch order.
kit::ToolGroup dogRows();
// shovelBack, waterfilling and foodfilling, reached by name from the rows.
std::vector<kit::NamedToolStep> dogToolSteps();

// 1 s after the second pick-up the shovel empties itself: its own clip plays, and `obj` (the bin)
// plays its clip and its sound.
tb::Routine shovelBack(kit::ApplicatorListener& tool);
// The bottle, 15 s: water shows in the bowl (`obj1` child 0), the pouring bottle (`obj`) goes, the
// dog drinks (`obj2` instead of `obj3`) while the water goes down, then sits again, the bowl
// plays its clip and the hint (`Hand`) comes.
tb::Routine waterfilling(kit::ApplicatorListener& tool);
// The food pack, 14 s: food shows in the bowl (`obj1`), the dog eats (`obj2` instead of `obj3`)
// while the food goes down, then sits again; the done cue plays and the level's panel shows.
tb::Routine foodfilling(kit::ApplicatorListener& tool);

}  // namespace levels
