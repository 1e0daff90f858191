#pragma once

namespace levels {
// Registers the level frame and the nine level scripts (with their methods reachable by name and
// their scene contracts), and each level's rows of the draggable tools' dispatch. Called once,
// at start.
void registerLevelComponents();

}  // namespace levels
