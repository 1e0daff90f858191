#pragma once
// The tools' timed routines and methods that rows reach by name: `start("spongeComes")` starts a
// routine on the tool that made the contact, `later("shovel", 2)` calls a method of it after a
// delay. Each name is registered once: the ones two levels share are registered here, a level's
// own ones by its registration entry.
#include <functional>
#include <string>

#include "engine/Engine.h"
#include "toolkit/RowEffects.h"

namespace kit {

using ToolRoutine = std::function<tb::Routine(ApplicatorListener& tool)>;
using ToolMethod = std::function<void(ApplicatorListener& tool)>;

// A named routine or method of the tools (exactly one of the two is set), with what it needs of
// the tool it runs on: a row that starts it passes these needs on to --check.
struct NamedToolStep {
    std::string name;
    ToolRoutine routine;
    ToolMethod method;
    Needs needs;
};

// Registers the step under its name; a name registered twice is a ProgrammerError.
void addToolStep(const NamedToolStep& step);
// What a registered step needs, or nullptr for a name no step has.
const Needs* toolStepNeeds(const std::string& name);

// The hand-over several routines share: wait `seconds`, show the object `next` names, then hide
// the tool, which ends every routine still running on it.
tb::Routine handOver(ApplicatorListener& tool, double seconds, ToolField next);

// 2 s after the contact the next object (obj1) comes and the tool that finished goes away. The
// floor sponge of the bathroom and the lid of the sink both hand over this way.
tb::Routine spongeComes(ApplicatorListener& tool);

// Registers the routines that are not one level's own: Wait2 and spongeComes.
void registerSharedToolRoutines();

}  // namespace kit
