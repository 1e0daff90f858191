#pragma once
// The cake level's share of the draggable tools' contact dispatch (group 1): every ingredient
// poured into the bowl, the batter into the tin, the tin into the oven and the baked cake onto
// its plate, with the two hand-over routines the ingredients run.
#include "toolkit/ApplicatorListener.h"

class SceneContract;

// Group 1 of the dispatch, in row order.
ToolGroup cakeRows();
// Registers the group with the tools and Wait and Wait1 as routines reachable by name. Safe to
// call more than once.
void registerCookingTimeRows();

// 1 s after a pour: the next tool (`obj1`) can be picked up and starts its idle action, and the
// used tool goes away. Hiding the tool ends every routine on it, so a second Wait started by a
// quick second touch of the bowl dies with the first one's last step.
tb::Routine Wait(ApplicatorListener& tool);
// The whisk: 2 s of whisking, then `obj1` gives way to `obj2`, and 1 s later `obj3` (the bowl)
// can be picked up.
tb::Routine Wait1(ApplicatorListener& tool);

// What the rows expect of the kitchen: every tool and target they name, the fields and children
// each row touches, and the start states that keep the tools handing over one at a time.
void checkCakeTools(SceneContract& expect);
