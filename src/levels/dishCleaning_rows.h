#pragma once
// The dish level's share of the draggable tools' dispatch: the lid put on the sink, the liquid
// poured in, the five dirty plates dropped into the sink, and for each plate in turn a scrub with
// the dish sponge and a rinse under the tap. Three routines of the tools carry the level on between
// those steps: waitforliquidPour (the liquid shows, the tap handle wakes), DishspongeComes (the
// sponge and the first plate come) and removingDirt (a rinsed plate goes to the rack, the next one
// comes forward, and after the last one the level ends).
#include <cstddef>
#include <vector>

#include "toolkit/ToolRoutines.h"

namespace levels {

// Five plates in all; the completion tests read children 0..4 of the sink plates' group.
inline constexpr size_t kPlates = 5;
// A sink plate's children: its dirt (0 and 1), the scrubbed look (2) and the rinsed look (3).
inline constexpr size_t kScrubbedLook = 2;
inline constexpr size_t kRinsedLook = 3;

// The sink's rows, in dispatch order.
kit::ToolGroup dishRows();
// waitforliquidPour, DishspongeComes and removingDirt, reached by name from the rows (the lid's
// spongeComes is the toolkit's).
std::vector<kit::NamedToolStep> dishToolSteps();

// The liquid bottle, poured: 1 s later the liquid shows in the sink and the pour stops; 1.5 s after
// that the bottle plays its animation, the hint at the tap comes and the tap handle works.
tb::Routine waitforliquidPour(kit::ApplicatorListener& tool);
// The dirty plate that filled the sink: 1 s later the sponge comes, and in the next frame the first
// plate slides to the washing place, ready to be scrubbed; the dirty plate goes.
tb::Routine DishspongeComes(kit::ApplicatorListener& tool);
// A sink plate rinsed at the tap: it shines at 1 s, goes to the rack at 2 s, the next plate comes
// forward at 3 s, and at 6 s the rinsed plate is put away. When it was the last one of the group,
// the done cue plays, the panel comes and the water stops.
tb::Routine removingDirt(kit::ApplicatorListener& tool);

}  // namespace levels
