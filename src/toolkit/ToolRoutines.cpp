#include "toolkit/ToolRoutines.h"

#include <map>

namespace kit {

namespace {

std::map<std::string, Needs>& stepNeeds() {
    static std::map<std::string, Needs> all;
    return all;
}

}  // namespace

const Needs* toolStepNeeds(const std::string& name) {
    auto it = stepNeeds().find(name);
    return it == stepNeeds().end() ? nullptr : &it->second;
}

void addToolStep(const NamedToolStep& step) {
    stepNeeds()[step.name] = step.needs;
    auto tool = tb::Registry::global().extend<ApplicatorListener>("ApplicatorListener");
    if (step.routine) {
        tool.function(step.name,
                      [make = step.routine](ApplicatorListener& t) { t.startRoutine(make(t)); });
    } else {
        tool.function(step.name, step.method);
    }
}

tb::Routine handOver(ApplicatorListener& tool, double seconds, ToolField next) {
    const tb::Ref<ApplicatorListener> self(&tool);
    co_await tb::wait(seconds);
    fieldOf(*self, next).setActive(true);
    self->gameObject().setActive(false);
}

tb::Routine spongeComes(ApplicatorListener& tool) {
    return handOver(tool, 2, field::obj1);
}

void registerSharedToolRoutines() {
    addToolStep({"Wait2",
                 [](ApplicatorListener& t) { return t.Wait2(); },
                 {},
                 needs::all({needs::field(field::obj1), needs::field(field::obj2)})});
    addToolStep({"spongeComes", spongeComes, {}, needs::field(field::obj1)});
}

}  // namespace kit
