#pragma once

namespace kit {
// Registers the toolkit's components (ActionManager, ApplicatorListener, AlphabetDraging) with
// their methods reached by name, the tool routines two levels share, and the touch-size check
// every screen gets. Levels add their rows and their own tool routines through their
// registration entry (levels/LevelEntry.h).
void registerToolkitComponents();

}  // namespace kit
