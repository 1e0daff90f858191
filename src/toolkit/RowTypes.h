#pragma once
// What the tools' rows are made of. A row is a list of effects, each a small step ("show the
// tool's obj", "fade the target to 150", "play the rubbing cue"), optionally behind a condition.
// Every effect and condition also says what it needs of the scene (the tool's obj must name an
// object with an Animator, the target must have a child 0), so that --check can derive a level's
// contract from its own rows instead of a second hand-written list that drifts.
#include <concepts>
#include <functional>
#include <utility>

#include "engine/Engine.h"

namespace kit {

class ApplicatorListener;
class RowCheck;

// What a step expects of the tool that runs it and of the object it touched.
struct Needs {
    std::function<void(const ApplicatorListener& tool, RowCheck& check)> ofTool;
    std::function<void(const tb::GameObject& target, RowCheck& check)> ofTarget;
};

// One step of a row. Drag rows have no target: their steps are given the tool as the target too.
struct Effect {
    using Run = std::function<void(ApplicatorListener& self, tb::GameObject& target)>;
    Run run;
    Needs needs;

    Effect() = default;
    Effect(Run r, Needs n) : run(std::move(r)), needs(std::move(n)) {}
    // A step written in place, with nothing for --check to verify.
    template <class F>
    requires std::invocable<F&, ApplicatorListener&, tb::GameObject&> Effect(F f)
        : run(std::move(f)) {}  // NOLINT: implicit, so rows can list plain lambdas
};

// A row's extra condition (for example: child 0 of the tool is active).
struct Condition {
    using Test = std::function<bool(ApplicatorListener& self, tb::GameObject& target)>;
    Test test;
    Needs needs;

    Condition() = default;
    Condition(std::nullptr_t) {}  // NOLINT: no condition
    Condition(Test t, Needs n) : test(std::move(t)), needs(std::move(n)) {}
    template <class F>
    requires std::is_invocable_r_v<bool, F&, ApplicatorListener&, tb::GameObject&> Condition(F f)
        : test(std::move(f)) {}  // NOLINT: implicit, like Effect
    explicit operator bool() const { return static_cast<bool>(test); }
};

using Effects = std::vector<Effect>;

// Runs the steps in order; a missing scene reference in one ends the rest (the failure rule).
void runEffects(const Effects& effects, ApplicatorListener& self, tb::GameObject& target);

}  // namespace kit
