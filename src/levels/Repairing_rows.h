#pragma once
// The doghouse level's share of the draggable tools' contact dispatch (group 2): the loose plank
// dropped on the gap, and the brush painting over the four bare spots.
#include "toolkit/ApplicatorListener.h"

// Group 2 of the dispatch, in row order.
ToolGroup doghouseRows();
// Registers the group with the tools. Safe to call more than once.
void registerRepairingRows();
