#pragma once
// A test component that writes every lifecycle hook and method call into a shared log, and
// carries a few routines and methods that tests start by name.
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace tbtest {

class Probe : public tb::Component {
public:
    static std::vector<std::string>& log();
    void fields(tb::Fields& f) override {
        f("label", label);
        f("other", other);
    }
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override {
        ++updates;
        if (onUpdate) onUpdate(*this);
    }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

    void ping() { note("ping"); }
    // Touches `other`, which may be empty: the failure rule should end only this call.
    void touchOther() {
        note("touch-begin");
        other->setActive(true);
        note("touch-end");
    }
    // Waits 1 s, notes, waits 1 s, notes.
    tb::Routine twoSteps();
    tb::Routine failsAfterOneSecond();

    void note(const std::string& what) { log().push_back(label + ":" + what); }

    std::string label = "probe";
    tb::Ref<tb::GameObject> other;
    int updates = 0;
    std::function<void(Probe&)> onUpdate;
};

// Registers Probe (idempotent).
void registerProbe();

}  // namespace tbtest
