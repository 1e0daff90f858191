// Idle actions: the request each action type issues, the blink rhythms, and what ends them.
#include "engine/motion/Tween.h"
#include "support/Harness.h"
#include "toolkit/ActionManager.h"

using namespace kit;

using tb::Ease;
using tb::LoopType;
using tb::TweenKind;
using tb::Vec3;
using tbtest::Harness;

namespace {

class IdleActions : public ::testing::Test {
  protected:
    // An object with an ActionManager of that type (as scene data writes it), started.
    tb::GameObject& withAction(const std::string& type, bool enabled = true) {
        tb::GameObject& o =
            h.spawn(R"({"name": "eye", "components": [{"type": "ActionManager", "actionType": )" +
                    type + R"(, "enabled": )" + (enabled ? "true" : "false") + "}]}");
        h.world().step();  // starts here
        startFrame = h.world().frame();
        return o;
    }
    // Frames after the start at which local scale x changed, over `seconds`.
    std::vector<int64_t> toggles(tb::GameObject& o, double seconds) {
        std::vector<int64_t> at;
        float last = o.transform().localScale.x;
        for (int64_t i = 0; i < tb::framesFor(seconds); ++i) {
            h.world().step();
            if (o.transform().localScale.x != last) at.push_back(h.world().frame() - startFrame);
            last = o.transform().localScale.x;
        }
        return at;
    }
    Harness h;
    int64_t startFrame = 0;
};

struct ActionCase {
    const char* type;
    TweenKind kind;
    std::optional<Vec3> values;
    float seconds;
    Ease ease;
    LoopType loop;
    const char* callback;
};

void PrintTo(const ActionCase& c, std::ostream* os) {
    *os << c.type;
}

class IdleActionRequest : public IdleActions, public ::testing::WithParamInterface<ActionCase> {};

}  // namespace

TEST_P(IdleActionRequest, IssuesExactlyItsOneRequest) {
    const ActionCase& c = GetParam();
    tb::GameObject& o = withAction(std::string("\"") + c.type + "\"");
    const auto& ts = o.getComponent<tb::TweenRunner>().tweens();
    ASSERT_EQ(ts.size(), 1u);
    const tb::TweenRequest& r = ts[0].request;
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.values, c.values);
    EXPECT_FLOAT_EQ(r.duration, c.seconds);
    EXPECT_EQ(r.ease, c.ease);
    EXPECT_EQ(r.loop, c.loop);
    EXPECT_EQ(r.callback, c.callback);
    if (!r.callback.empty()) {
        EXPECT_EQ(r.callbackObject.get(), &o);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, IdleActionRequest,
    ::testing::Values(ActionCase{"SCALE", TweenKind::ScaleTo, Vec3{0.1f, 0.1f, 0}, 0.5f,
                                 Ease::easeInBounce, LoopType::pingPong, ""},
                      ActionCase{"ROTATE", TweenKind::RotateBy, Vec3{0, 0, 2}, 0.6f,
                                 Ease::easeInOutQuad, LoopType::pingPong, ""},
                      ActionCase{"BLINKEYE", TweenKind::ScaleTo, std::nullopt, 0.1f, Ease::linear,
                                 LoopType::none, "BlinkEye"},
                      ActionCase{"ROTATE360", TweenKind::RotateBy, Vec3{3, 3, -3}, 1.5f,
                                 Ease::linear, LoopType::loop, ""},
                      ActionCase{"ROTATE360FLIPY", TweenKind::RotateBy, Vec3{0, -1, 0}, 0.8f,
                                 Ease::linear, LoopType::loop, ""},
                      ActionCase{"SHAKE", TweenKind::ShakePosition, Vec3{0.2f, 0.2f, 0.2f}, 1.0f,
                                 Ease::easeInCubic, LoopType::pingPong, ""},
                      ActionCase{"PUNCH", TweenKind::PunchPosition, Vec3{0.25f, 0.25f, 0}, 1.0f,
                                 Ease::easeInOutQuad, LoopType::loop, ""},
                      ActionCase{"BLINK", TweenKind::ScaleTo, std::nullopt, 0.5f, Ease::linear,
                                 LoopType::none, "Blink"},
                      ActionCase{"SCALESIZE", TweenKind::ScaleTo, Vec3{0.8f, 0.8f, 0}, 0.5f,
                                 Ease::easeInBounce, LoopType::pingPong, ""}),
    [](const auto& info) { return std::string(info.param.type); });

TEST_F(IdleActions, UnknownActionTypeLaunchesNothingAndTheDefaultIsScale) {
    for (const char* raw : {"9", "-1"}) {
        tb::GameObject& o = withAction(raw);
        EXPECT_EQ(o.findComponent<tb::TweenRunner>(), nullptr) << raw;
    }
    tb::GameObject& d = h.spawn(R"({"name": "d", "components": [{"type": "ActionManager"}]})");
    h.world().step();
    EXPECT_EQ(d.getComponent<tb::TweenRunner>().tweens().at(0).request.values,
              (Vec3{0.1f, 0.1f, 0}));
}

TEST_F(IdleActions, ScalePulseReachesItsSizeAtHalfASecondAndIsBackAtOne) {
    tb::GameObject& o = withAction("\"SCALE\"");
    h.run(0.5);
    EXPECT_EQ(o.transform().localScale, (Vec3{0.1f, 0.1f, 0}));
    h.run(0.5);
    EXPECT_EQ(o.transform().localScale, (Vec3{1, 1, 1}));
    h.run(0.25);  // and again, along the bounce curve
    EXPECT_NEAR(o.transform().localScale.x, 1 - 0.9f * tb::applyEase(Ease::easeInBounce, 0.5f),
                1e-5);
}

TEST_F(IdleActions, BlinkTogglesFirstAtHalfASecondThenEveryFifthOfASecond) {
    tb::GameObject& o = withAction("\"BLINK\"");
    EXPECT_EQ(toggles(o, 1.0), (std::vector<int64_t>{30, 42, 54}));
    EXPECT_EQ(o.transform().localScale.x, 0);  // three toggles from shown
}

TEST_F(IdleActions, EyeBlinkHidesAfterATenthThenShowsForATenthEveryTwoOrThreeSeconds) {
    tb::tweenSystem(h.world()).setSeed(7);
    tb::GameObject& o = withAction("\"BLINKEYE\"");
    const auto at = toggles(o, 20);
    ASSERT_GE(at.size(), 7u);
    EXPECT_EQ(at[0], 6);  // hidden 0.1 s after the start
    for (size_t i = 1; i + 1 < at.size(); i += 2) {
        const int64_t hidden = at[i] - at[i - 1];
        EXPECT_TRUE(hidden == 120 || hidden == 180) << hidden;  // 2 or 3 s
        EXPECT_EQ(at[i + 1] - at[i], 6);                        // shown for 0.1 s
    }
}

TEST_F(IdleActions, EyeBlinkThatStartsHiddenShowsFirst) {
    tb::GameObject& o =
        h.spawn(R"({"name": "eye", "scale": 0, "components": [{"type": "ActionManager",
                                    "actionType": "BLINKEYE"}]})");
    h.world().step();
    startFrame = h.world().frame();
    const auto at = toggles(o, 0.5);
    ASSERT_GE(at.size(), 2u);
    EXPECT_EQ(at[0], 6);
    EXPECT_EQ(at[1], 12);
}

TEST_F(IdleActions, EyeBlinkDrawsFromTheSeededEngineSoRunsRepeat) {
    auto rhythm = [](uint32_t seed) {
        Harness run;
        tb::tweenSystem(run.world()).setSeed(seed);
        tb::GameObject& o = run.spawn(R"({"name": "eye", "components": [{"type": "ActionManager",
                                          "actionType": "BLINKEYE"}]})");
        std::vector<int64_t> at;
        float last = 1;
        for (int i = 0; i < 60 * 30; ++i) {
            run.world().step();
            if (o.transform().localScale.x != last) at.push_back(run.world().frame());
            last = o.transform().localScale.x;
        }
        return at;
    };
    EXPECT_EQ(rhythm(3), rhythm(3));
    bool differs = false;
    for (uint32_t s = 4; s < 12 && !differs; ++s) differs = rhythm(s) != rhythm(3);
    EXPECT_TRUE(differs);
}

TEST_F(IdleActions, StoppingTweensUnderAnAncestorEndsABlinkForGood) {
    for (const char* type : {"\"BLINK\"", "\"BLINKEYE\""}) {
        tb::GameObject& holder = h.world().createObject("holder");
        tb::GameObject& o = withAction(type);
        o.setParent(&holder);
        h.run(0.6);
        const Vec3 kept = o.transform().localScale;
        ActionManager::StopAllInScene(holder);
        EXPECT_TRUE(toggles(o, 10).empty()) << type;
        EXPECT_EQ(o.transform().localScale, kept);
    }
}

TEST_F(IdleActions, PausingHoldsABlinkAndResumingCarriesOn) {
    tb::GameObject& o = withAction("\"BLINK\"");
    h.run(0.4);
    ActionManager::PauseAllInScene(o);
    EXPECT_TRUE(toggles(o, 5).empty());
    ActionManager::ResumeAllInScene(o);
    startFrame = h.world().frame() - 24;  // 0.4 s of the first 0.5 s had passed
    EXPECT_EQ(toggles(o, 0.45), (std::vector<int64_t>{30, 42}));
}

TEST_F(IdleActions, EnabledLateStartsThen) {
    tb::GameObject& o = withAction("\"BLINK\"", false);
    h.run(3);
    EXPECT_EQ(o.findComponent<tb::TweenRunner>(), nullptr);
    o.getComponent<ActionManager>().setEnabled(true);
    h.world().step();  // starts in this frame
    startFrame = h.world().frame();
    EXPECT_EQ(toggles(o, 0.75), (std::vector<int64_t>{30, 42}));
}

TEST_F(IdleActions, DisablingTheComponentLeavesTheTweenButDisablingTheRunnerFreezesIt) {
    tb::GameObject& o = withAction("\"ROTATE360\"");
    h.run(0.5);
    o.getComponent<ActionManager>().setEnabled(false);
    const float before = o.transform().localEuler.x;
    h.run(0.25);
    EXPECT_GT(o.transform().localEuler.x, before);
    o.getComponent<tb::TweenRunner>().setEnabled(false);
    const Vec3 frozen = o.transform().localEuler;
    h.run(1);
    EXPECT_EQ(o.transform().localEuler, frozen);
}
