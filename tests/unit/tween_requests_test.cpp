// Tween requests: durations (given or from a speed), loop kinds, easing, callbacks, and what
// freezes, pauses, stops or removes an object's tweens.
#include <cmath>

#include "engine/motion/Tween.h"
#include "support/Harness.h"
#include "support/Probe.h"

using tb::Ease;
using tb::LoopType;
using tb::TweenRequest;
using tb::Vec3;
using tbtest::Harness;
using tbtest::Probe;

namespace {

class Tweens : public ::testing::Test {
  protected:
    void SetUp() override {
        tbtest::registerProbe();
        Probe::log().clear();
    }
    tb::GameObject& make(const std::string& name, tb::GameObject* parent = nullptr) {
        return h.world().createObject(name, parent);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) h.world().step();
    }
    int count(const std::string& entry) const {
        return static_cast<int>(std::count(Probe::log().begin(), Probe::log().end(), entry));
    }
    Harness h;
};

void expectVec(Vec3 v, Vec3 want, float tol = 1e-5f) {
    EXPECT_NEAR(v.x, want.x, tol);
    EXPECT_NEAR(v.y, want.y, tol);
    EXPECT_NEAR(v.z, want.z, tol);
}

}  // namespace

TEST_F(Tweens, SpeedGivenScaleDurationIsDistanceOverSpeedWithZCounted) {
    auto& o = make("o");
    auto r = TweenRequest::scaleTo({0.3f, 0.3f, 0}, 99, Ease::linear);
    r.speed = 1;
    tb::tween(o, r);
    const auto& t = o.getComponent<tb::TweenRunner>().tweens().at(0);
    EXPECT_NEAR(t.seconds, std::sqrt(1.98), 1e-6);
    EXPECT_EQ(t.totalFrames, 85);  // 1.407 s, rounded up to whole frames
    frames(84);  // a request made between frames counts from the frame it was made in
    EXPECT_EQ(o.getComponent<tb::TweenRunner>().running(), 1u);
    EXPECT_GT(o.transform().localScale.x, 0.3f);
    frames(1);
    EXPECT_EQ(o.getComponent<tb::TweenRunner>().running(), 0u);
    EXPECT_EQ(o.transform().localScale, (Vec3{0.3f, 0.3f, 0}));
}

TEST_F(Tweens, SpeedGivenScaleToTheCurrentScaleFinishesAtOnce) {
    auto& o = make("o");
    o.transform().localScale = {0.5f, 0.5f, 0};
    auto r = TweenRequest::scaleTo({0.5f, 0.5f, 0}, 3, Ease::linear);
    r.speed = 1;
    o.addComponent<Probe>().label = "o";
    r.then(o, "ping");
    tb::tween(o, r);
    EXPECT_EQ(o.getComponent<tb::TweenRunner>().tweens().at(0).seconds, 0.0);
    h.world().step();  // a zero-length request ends in the very next tween pass
    EXPECT_EQ(o.getComponent<tb::TweenRunner>().running(), 0u);
    EXPECT_EQ(count("o:ping"), 1);
}

struct LoopCase {
    const char* name;
    LoopType loop;
    // Scale x after 30, 31, 45 and 60 frames of a 0.5 s linear tween from 1 to 0.
    float at30, at31, at45, at60;
    size_t runningAfter60;
};

void PrintTo(const LoopCase& c, std::ostream* os) {
    *os << c.name;
}

class LoopKinds : public Tweens, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopKinds, RunOnceRestartOrGoBackAndForth) {
    const LoopCase& c = GetParam();
    auto& o = make("o");
    tb::tween(o, TweenRequest::scaleTo({0, 0, 0}, 0.5f, Ease::linear, c.loop));
    frames(30);
    EXPECT_NEAR(o.transform().localScale.x, c.at30, 1e-5);
    frames(1);
    EXPECT_NEAR(o.transform().localScale.x, c.at31, 1e-5);
    frames(14);
    EXPECT_NEAR(o.transform().localScale.x, c.at45, 1e-5);
    frames(15);
    EXPECT_NEAR(o.transform().localScale.x, c.at60, 1e-5);
    EXPECT_EQ(o.getComponent<tb::TweenRunner>().running(), c.runningAfter60);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoopKinds,
    ::testing::Values(LoopCase{"none", LoopType::none, 0, 0, 0, 0, 0},
                      LoopCase{"loop", LoopType::loop, 0, 1 - 1.0f / 30, 0.5f, 0, 1},
                      LoopCase{"pingPong", LoopType::pingPong, 0, 1.0f / 30, 0.5f, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tweens, EasingShapesTheWayAndBothEndsAreExact) {
    for (const tb::EnumName& n : tb::easeNames()) {
        const Ease e = static_cast<Ease>(n.value);
        EXPECT_EQ(tb::easeFromName(n.name), e) << n.name;
        EXPECT_NEAR(tb::applyEase(e, 0), 0, 1e-6) << n.name;
        EXPECT_NEAR(tb::applyEase(e, 1), 1, 1e-6) << n.name;
    }
    EXPECT_FALSE(tb::easeFromName("easeInOutWobble"));
    // A few known points: bounce-in barely moves early, spring overshoots, in-out quad is halfway
    // at the middle.
    EXPECT_NEAR(tb::applyEase(Ease::easeInBounce, 0.5f), 0.234375f, 1e-5);
    EXPECT_NEAR(tb::applyEase(Ease::easeInOutQuad, 0.5f), 0.5f, 1e-6);
    EXPECT_NEAR(tb::applyEase(Ease::easeInCubic, 0.5f), 0.125f, 1e-6);
    float peak = 0;
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, tb::applyEase(Ease::spring, i / 100.0f));
    EXPECT_GT(peak, 1.0f);

    auto& o = make("o");
    tb::tween(o, TweenRequest::scaleTo({0.1f, 0.1f, 0}, 0.5f, Ease::easeInBounce));
    frames(15);  // halfway in time
    EXPECT_NEAR(o.transform().localScale.x, 1 - 0.9f * 0.234375f, 1e-5);
}

TEST_F(Tweens, MoveRotateAndPunchWorkInWorldSpaceAndKeepWhatTheyDoNotAnimate) {
    auto& parent = make("parent");
    parent.transform().localPosition = {76.8f, 0, 0};  // one world unit right
    parent.transform().localEuler = {0, 0, 30};
    auto& o = make("o", &parent);
    o.transform().localPosition = {0, 0, 5};
    o.transform().localEuler = {10, 20, 0};
    tb::tween(o, TweenRequest::moveTo({-2, 1.5f}, 0.5f));
    tb::tween(o, TweenRequest::rotateTo(90, 0.5f));
    frames(30);
    const Vec3 w = o.worldPosition();
    EXPECT_NEAR(w.x, -2, 1e-4);
    EXPECT_NEAR(w.y, 1.5f, 1e-4);
    EXPECT_EQ(o.transform().localPosition.z, 5);
    EXPECT_NEAR(o.worldEuler().z, 90, 1e-4);
    EXPECT_EQ(o.transform().localEuler.x, 10);
    EXPECT_EQ(o.transform().localEuler.y, 20);

    auto& p = make("p");
    tb::tween(p, TweenRequest::punch({0.25f, 0.25f, 0}, 1, Ease::linear));
    frames(8);  // about the first peak
    EXPECT_GT(p.worldPosition().x, 0.15f);
    frames(52);
    expectVec(p.worldPosition(), {0, 0, 0});
}

TEST_F(Tweens, RotateByAddsWholeTurnsPerAxis) {
    auto& o = make("o");
    o.transform().localEuler = {0, 0, 15};
    tb::tween(o, TweenRequest::rotateBy({3, 3, -3}, 1.5f, Ease::linear, LoopType::loop));
    frames(45);  // half a cycle
    expectVec(o.transform().localEuler, {540, 540, 15 - 540}, 1e-3f);
    frames(45);
    expectVec(o.transform().localEuler, {1080, 1080, 15 - 1080}, 1e-3f);
}

TEST_F(Tweens, TimerRequestChangesNothingAndCallsBackByNameOnEveryComponent) {
    auto& o = make("o");
    o.transform().localScale = {0.7f, 0.6f, 0.5f};
    auto& target = make("target");
    target.addComponent<Probe>().label = "a";
    target.addComponent<Probe>().label = "b";
    tb::tween(o, TweenRequest::timer(0.2f, target, "ping"));
    frames(11);
    EXPECT_EQ(count("a:ping"), 0);
    frames(1);
    EXPECT_EQ(count("a:ping"), 1);
    EXPECT_EQ(count("b:ping"), 1);
    EXPECT_EQ(o.transform().localScale, (Vec3{0.7f, 0.6f, 0.5f}));
    frames(30);
    EXPECT_EQ(count("a:ping"), 1);
}

TEST_F(Tweens, AFailingCallbackEndsOnlyItself) {
    auto& o = make("o");
    auto& probe = o.addComponent<Probe>();
    probe.label = "o";  // `other` is empty: touchOther fails half way
    tb::tween(o, TweenRequest::timer(0.1f, o, "touchOther"));
    tb::tween(o, TweenRequest::timer(0.1f, o, "ping"));
    auto& gone = make("gone");
    gone.addComponent<Probe>().label = "gone";
    tb::tween(o, TweenRequest::timer(0.1f, gone, "ping"));
    gone.destroy();
    frames(6);
    EXPECT_EQ(count("o:touch-begin"), 1);
    EXPECT_EQ(count("o:touch-end"), 0);
    EXPECT_EQ(count("o:ping"), 1);
}

struct ControlCase {
    const char* name;
    std::function<void(tb::GameObject& root, tb::GameObject& child)> act;
    float
        childScaleAfter;  // of a 1 s linear scale from 1 to 0, controlled at 0.5 s, checked at 2 s
    int callbacks;
};

void PrintTo(const ControlCase& c, std::ostream* os) {
    *os << c.name;
}

class TweenControl : public Tweens, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(TweenControl, ReachesTheObjectAndItsDescendants) {
    auto& root = make("root");
    auto& child = make("child", &make("middle", &root));
    child.addComponent<Probe>().label = "child";
    tb::tween(child, TweenRequest::scaleTo({0, 0, 0}, 1).then(child, "ping"));
    frames(30);
    GetParam().act(root, child);
    frames(90);
    EXPECT_NEAR(child.transform().localScale.x, GetParam().childScaleAfter, 1e-5);
    EXPECT_EQ(count("child:ping"), GetParam().callbacks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TweenControl,
    ::testing::Values(
        ControlCase{"untouched", [](tb::GameObject&, tb::GameObject&) {}, 0, 1},
        ControlCase{"stopped", [](tb::GameObject& r, tb::GameObject&) { tb::stopTweens(r); }, 0.5f,
                    0},
        ControlCase{"paused", [](tb::GameObject& r, tb::GameObject&) { tb::pauseTweens(r); }, 0.5f,
                    0},
        ControlCase{"pausedThenResumed",
                    [](tb::GameObject& r, tb::GameObject&) {
                        tb::pauseTweens(r);
                        tb::resumeTweens(r);
                    },
                    0, 1},
        ControlCase{"runnerDisabled",
                    [](tb::GameObject&, tb::GameObject& c) {
                        c.getComponent<tb::TweenRunner>().setEnabled(false);
                    },
                    0.5f, 0},
        ControlCase{"hidden", [](tb::GameObject& r, tb::GameObject&) { r.setActive(false); }, 0.5f,
                    0},
        ControlCase{"stoppingASiblingDoesNothing",
                    [](tb::GameObject& r, tb::GameObject&) {
                        tb::stopTweens(r.world().createObject("sibling"));
                    },
                    0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tweens, ARunnerDisabledAndEnabledAgainCarriesOnWhereItStopped) {
    auto& o = make("o");
    tb::tween(o, TweenRequest::scaleTo({0, 0, 0}, 1));
    frames(30);
    auto& runner = o.getComponent<tb::TweenRunner>();
    runner.setEnabled(false);
    frames(100);
    runner.setEnabled(true);
    frames(15);
    EXPECT_NEAR(o.transform().localScale.x, 0.25f, 1e-5);
}

TEST_F(Tweens, TweensOfARemovedObjectVanishWithoutCallingBack) {
    auto& o = make("o");
    auto& listener = make("listener");
    listener.addComponent<Probe>().label = "l";
    tb::tween(o, TweenRequest::timer(0.5f, listener, "ping"));
    auto& system = tb::tweenSystem(h.world());
    frames(1);
    EXPECT_EQ(system.trackedRunners(), 1u);
    o.destroy();
    frames(60);
    EXPECT_EQ(system.trackedRunners(), 0u);
    EXPECT_EQ(count("l:ping"), 0);
}

TEST_F(Tweens, OneRunnerPerObjectMadeWithTheFirstRequest) {
    auto& o = make("o");
    EXPECT_EQ(o.findComponent<tb::TweenRunner>(), nullptr);
    tb::tween(o, TweenRequest::scaleTo({2, 2, 0}, 1));
    tb::tween(o, TweenRequest::rotateBy({0, 0, 1}, 1));
    int runners = 0;
    for (auto& c : o.components()) runners += dynamic_cast<tb::TweenRunner*>(c.get()) != nullptr;
    EXPECT_EQ(runners, 1);
    EXPECT_EQ(o.getComponent<tb::TweenRunner>().running(), 2u);
}
