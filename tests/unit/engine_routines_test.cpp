// Timed routines and delayed calls: when they resume, when they end for good.
#include "support/Harness.h"
#include "support/Probe.h"

using tbtest::Harness;
using tbtest::Probe;

namespace {

class Routines : public ::testing::Test {
protected:
    void SetUp() override {
        tbtest::registerProbe();
        Probe::log().clear();
        obj = &h.spawn(R"({"name": "o", "components": [{"type": "Probe", "label": "o"}]})");
        probe = &obj->getComponent<Probe>();
        h.world().step();
        Probe::log().clear();
    }
    int count(const std::string& entry) const {
        return static_cast<int>(std::count(Probe::log().begin(), Probe::log().end(), entry));
    }
    Harness h;
    tb::GameObject* obj = nullptr;
    Probe* probe = nullptr;
};

}  // namespace

TEST_F(Routines, ResumesInTheFirstFrameAtLeastTheWaitLater) {
    const int64_t start = h.world().frame();
    probe->startRoutine(probe->twoSteps());
    h.world().runFor(1.0 - tb::kFrameSeconds);
    EXPECT_EQ(count("o:step1"), 0);
    h.world().step();
    EXPECT_EQ(count("o:step1"), 1);
    EXPECT_EQ(h.world().frame() - start, 60);
    h.world().runFor(1.0);
    EXPECT_EQ(count("o:step2"), 1);
}

struct EndCase {
    const char* name;
    std::function<void(tb::GameObject&, Probe&)> act;
    bool ends;
};

class RoutineEnd : public Routines, public ::testing::WithParamInterface<EndCase> {};

TEST_P(RoutineEnd, EndsForGoodOnlyWhenHiddenOrDestroyed) {
    probe->startRoutine(probe->twoSteps());
    h.world().runFor(0.5);
    GetParam().act(*obj, *probe);
    h.world().runFor(3.0);
    if (tb::GameObject* o = h.world().findByName("o")) o->setActive(true);  // showing again brings nothing back
    h.world().runFor(3.0);
    EXPECT_EQ(count("o:step1") + count("o:step2"), GetParam().ends ? 0 : 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineEnd,
    ::testing::Values(EndCase{"hidden", [](tb::GameObject& o, Probe&) { o.setActive(false); }, true},
                      EndCase{"parentHidden",
                              [](tb::GameObject& o, Probe&) {
                                  auto& parent = o.world().createObject("parent");
                                  o.setParent(&parent);
                                  parent.setActive(false);
                              },
                              true},
                      EndCase{"destroyed", [](tb::GameObject& o, Probe&) { o.destroy(); }, true},
                      EndCase{"hiddenAndShownInOneFrame",
                              [](tb::GameObject& o, Probe&) {
                                  o.setActive(false);
                                  o.setActive(true);
                              },
                              true},
                      EndCase{"componentDisabled", [](tb::GameObject&, Probe& p) { p.setEnabled(false); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Routines, DelayedCallReachesAHiddenObjectButNotADestroyedOne) {
    probe->invoke("ping", 0.5);
    obj->setActive(false);
    h.world().runFor(1.0);
    EXPECT_EQ(count("o:ping"), 1);

    probe->invoke("ping", 0.5);
    obj->destroy();
    h.world().runFor(1.0);
    EXPECT_EQ(count("o:ping"), 1);
}

TEST_F(Routines, MissingReferenceEndsTheRoutineAndTheNextEventRuns) {
    probe->startRoutine(probe->failsAfterOneSecond());
    probe->invoke("ping", 1.5);
    h.world().runFor(2.0);
    EXPECT_EQ(count("o:before-missing"), 1);
    EXPECT_EQ(count("o:after-missing"), 0);
    EXPECT_EQ(count("o:ping"), 1);
    EXPECT_EQ(h.world().runningRoutines(), 0u);
}

TEST_F(Routines, DueCallsRunInTheOrderTheyWereScheduled) {
    auto& other = h.spawn(R"({"name": "p", "components": [{"type": "Probe", "label": "p"}]})");
    other.getComponent<Probe>().invoke("ping", 0.5);
    probe->invoke("ping", 0.5);
    h.world().runFor(0.5);
    EXPECT_EQ(Probe::log(), (std::vector<std::string>{"p:awake", "p:onEnable", "p:start", "p:ping", "o:ping"}));
}

TEST_F(Routines, RoutineHidingItsOwnObjectStopsAtThatStep) {
    // A routine whose step hides the object it runs on must finish that step, then end.
    std::vector<std::string> seen;
    auto routine = [&](tb::GameObject& o) -> tb::Routine {
        co_await tb::wait(0.5);
        o.setActive(false);
        seen.push_back("after-hide");
        co_await tb::wait(0.5);
        seen.push_back("never");
    };
    probe->startRoutine(routine(*obj));
    h.world().runFor(2.0);
    EXPECT_EQ(seen, (std::vector<std::string>{"after-hide"}));
}
