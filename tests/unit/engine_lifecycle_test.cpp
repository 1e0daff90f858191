// The lifecycle and failure rules every screen relies on.
#include "support/Harness.h"
#include "support/Probe.h"

using tbtest::Harness;
using tbtest::Probe;

namespace {

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        tbtest::registerProbe();
        Probe::log().clear();
    }
    Harness h;
};

}  // namespace

TEST_F(Lifecycle, AwakeAtCopyStartBeforeFirstUpdateDisabledComponentsStillAwake) {
    auto& root = h.spawn(R"({"name": "root", "children": [
        {"name": "a", "components": [{"type": "Probe", "label": "a"}]},
        {"name": "b", "components": [{"type": "Probe", "label": "b", "enabled": false}]}]})");
    EXPECT_EQ(Probe::log(), (std::vector<std::string>{"a:awake", "b:awake", "a:onEnable"}));
    h.world().step();
    EXPECT_EQ(Probe::log().back(), "a:start");
    auto& b = root.child(1).getComponent<Probe>();
    EXPECT_EQ(b.updates, 0);
    b.setEnabled(true);
    h.world().step();
    EXPECT_EQ(b.updates, 1) << "a component enabled later starts and updates in the next frame";
}

TEST_F(Lifecycle, InactiveTemplateWakesOnlyWhenShown) {
    auto& root = h.spawn(R"({"name": "screen", "active": false,
        "components": [{"type": "Probe", "label": "s"}]})");
    h.world().step();
    EXPECT_TRUE(Probe::log().empty());
    root.setActive(true);
    EXPECT_EQ(Probe::log(), (std::vector<std::string>{"s:awake", "s:onEnable"}));
}

TEST_F(Lifecycle, DestructionWaitsForTheEndOfTheFrameAndTheHandlerFinishes) {
    auto& root = h.spawn(R"({"name": "screen", "components": [{"type": "Probe", "label": "s"}]})");
    h.world().step();
    auto& probe = root.getComponent<Probe>();
    tb::Ref<tb::GameObject> handle(&root);
    probe.onUpdate = [&](Probe& self) {
        self.gameObject().destroy();
        // Still there for the rest of this handler.
        self.note(handle ? "alive-after-destroy" : "gone-too-early");
        self.onUpdate = nullptr;
    };
    h.world().step();
    EXPECT_FALSE(handle) << "removed at the end of the frame";
    EXPECT_EQ(Probe::log(), (std::vector<std::string>{"s:awake", "s:onEnable", "s:start", "s:alive-after-destroy",
                                                      "s:onDisable", "s:onDestroy"}));
}

TEST_F(Lifecycle, MissingReferenceEndsOnlyTheCurrentHandler) {
    auto& root = h.spawn(R"({"name": "r", "components": [
        {"type": "Probe", "label": "first"}, {"type": "Probe", "label": "second"}]})");
    // Both probes have an empty `other`: each touchOther call stops at the missing reference,
    // and the second component's call still runs.
    root.sendMessage("touchOther");
    EXPECT_EQ(std::count(Probe::log().begin(), Probe::log().end(), "first:touch-begin"), 1);
    EXPECT_EQ(std::count(Probe::log().begin(), Probe::log().end(), "first:touch-end"), 0);
    EXPECT_EQ(std::count(Probe::log().begin(), Probe::log().end(), "second:touch-begin"), 1);
    root.sendMessage("ping");
    EXPECT_EQ(Probe::log().back(), "second:ping") << "the next event runs normally";
}

TEST_F(Lifecycle, CopyNameEqualsTemplateNameAndReferencesPointIntoTheCopy) {
    const auto& t = h.parse(R"({"name": "burst", "components": [{"type": "Probe", "other": "#kid"}],
        "children": [{"id": "kid", "name": "kid", "active": false}]})");
    auto& one = h.world().instantiate(t);
    auto& two = h.world().instantiate(t);
    EXPECT_EQ(one.name(), "burst");
    EXPECT_EQ(two.name(), "burst");
    EXPECT_EQ(one.getComponent<Probe>().other.get(), &one.child(0));
    EXPECT_EQ(two.getComponent<Probe>().other.get(), &two.child(0));
}

TEST_F(Lifecycle, HiddenSubtreeIsNotUpdatedAndParentHidingDisablesChildren) {
    auto& root = h.spawn(R"({"name": "p", "children": [{"name": "c", "components": [{"type": "Probe", "label": "c"}]}]})");
    h.world().step();
    auto& c = root.child(0).getComponent<Probe>();
    const int before = c.updates;
    root.setActive(false);
    h.world().runFor(0.5);
    EXPECT_EQ(c.updates, before);
    EXPECT_EQ(Probe::log().back(), "c:onDisable");
}
