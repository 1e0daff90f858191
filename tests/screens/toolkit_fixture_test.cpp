// A small fixture screen played headless through the script language: a title that glides in and
// a button that grows, a blinking hint, and a tool dragged onto a target through real pointer
// events, whose contact row shows the result before the tool jumps back.
#include <sstream>

#include "engine/input/InputSystem.h"
#include "engine/motion/Tween.h"
#include "engine/script/ScriptRunner.h"
#include "menus/animation.h"
#include "support/Harness.h"
#include "toolkit/ApplicatorListener.h"
#include "toolkit/RowEffects.h"

using namespace kit;

using tb::Vec2;
using tb::Vec3;
using tbtest::Harness;

namespace {

const char* kFixtureScreen = R"({
  "name": "fixtureScreen",
  "components": [{"type": "Canvas"},
                 {"type": "animation", "title": "#title", "titleEndpoint": "#titleEnd", "btn": "#play"}],
  "children": [
    {"id": "title", "name": "fxTitle", "pos": [-200, 500], "size": [400, 120],
     "components": [{"type": "Image", "sprite": "art/menu/title_banner.svg"}]},
    {"id": "titleEnd", "name": "fxTitleEnd", "pos": [100, 260], "size": [10, 10]},
    {"id": "play", "name": "fxPlay", "pos": [0, -280], "size": [96, 96],
     "components": [{"type": "Image", "sprite": "art/menu/rate.svg"}]},
    {"name": "fxHint", "pos": [-420, 300], "size": [96, 96],
     "components": [{"type": "Image", "sprite": "art/common/pointer.svg"},
                    {"type": "ActionManager", "actionType": "BLINK"}]},
    {"name": "fxCake", "pos": [250, 0], "size": [160, 160],
     "components": [{"type": "Image", "sprite": "art/cake/bowl.svg"}, {"type": "BoxCollider2D"}]},
    {"id": "cakeDone", "name": "fxCakeDone", "active": false, "pos": [250, 0], "size": [160, 160],
     "components": [{"type": "Image", "sprite": "art/cake/bowl_batter.svg"}]},
    {"name": "fxSpoon", "pos": [-250, -60], "size": [120, 120],
     "components": [{"type": "Image", "sprite": "art/cake/spoon.svg"}, {"type": "BoxCollider2D"},
                    {"type": "ApplicatorListener", "obj": "#cakeDone"}]}
  ]})";

class FixtureScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        ToolGroup g;
        g.number = 950;
        g.contact = {row(name("fxSpoon"), name("fxCake"),
                         {count(&ApplicatorListener::counter), show(field::obj)})};
        ApplicatorListener::registerGroup(std::move(g));
        screen = &h.spawn(kFixtureScreen, "scenes/fixture.json");
    }
    void TearDown() override { ApplicatorListener::unregisterGroup(950); }
    void play(const std::string& script) { h.play(script); }
    tb::GameObject& obj(const std::string& name) { return h.find(name); }
    Harness h;
    tb::GameObject* screen = nullptr;
};

}  // namespace

TEST_F(FixtureScreen, DraggingTheToolOntoTheTargetRunsItsRowAndTheToolComesBack) {
    play("wait 0.5\nexpect inactive fxCakeDone\ndrag fxSpoon to fxCake\nexpect active fxCakeDone");
    EXPECT_EQ(obj("fxSpoon").anchoredPosition(), (Vec2{-250, -60}));
    EXPECT_EQ(obj("fxSpoon").getComponent<ApplicatorListener>().counter, 1);
    EXPECT_EQ(h.events("contact"), (std::vector<std::string>{"fxSpoon fxCake"}));
    play("drag fxSpoon by 0 200\nwait 1");
    EXPECT_EQ(obj("fxSpoon").getComponent<ApplicatorListener>().counter,
              1);  // a miss counts nothing
}

TEST_F(FixtureScreen, TitleAndButtonReachTheirEndsTwoSecondsAfterTheStart) {
    h.world().step();  // the screen starts: both tweens are issued
    const Vec3 end = obj("fxTitleEnd").worldPosition();
    const float z = obj("fxTitle").transform().localPosition.z;
    h.run(1);
    EXPECT_NEAR(obj("fxPlay").transform().localScale.x, 1.5f, 1e-5);  // a constant rate
    EXPECT_NEAR(obj("fxPlay").transform().localScale.z, 0.5f, 1e-5);
    EXPECT_NEAR(obj("fxTitle").worldPosition().y, (500 / tb::kPixelsPerUnit + end.y) / 2, 1e-4);
    h.run(1 - tb::kFrameSeconds);
    EXPECT_GT(obj("fxTitle").worldPosition().y, end.y);
    h.world().step();
    EXPECT_NEAR(obj("fxTitle").worldPosition().x, end.x, 1e-5);
    EXPECT_NEAR(obj("fxTitle").worldPosition().y, end.y, 1e-5);
    EXPECT_EQ(obj("fxTitle").transform().localPosition.z, z);
    EXPECT_EQ(obj("fxPlay").transform().localScale, (Vec3{2, 2, 0}));
    EXPECT_EQ(obj("fxTitle").getComponent<tb::TweenRunner>().running(), 0u);
    EXPECT_EQ(obj("fxPlay").getComponent<tb::TweenRunner>().running(), 0u);
}

TEST_F(FixtureScreen, TheHintBlinksAtHalfASecondThenEveryFifth) {
    h.world().step();
    const int64_t start = h.world().frame();
    std::vector<int64_t> toggles;
    float last = obj("fxHint").transform().localScale.x;
    for (int i = 0; i < 60; ++i) {
        h.world().step();
        const float now = obj("fxHint").transform().localScale.x;
        if (now != last) toggles.push_back(h.world().frame() - start);
        last = now;
    }
    EXPECT_EQ(toggles, (std::vector<int64_t>{30, 42, 54}));
}

TEST_F(FixtureScreen, ATitleAlreadyAtItsEndStaysAndTheButtonStillGrows) {
    obj("fxTitle").setWorldPosition(obj("fxTitleEnd").worldPosition());
    const Vec3 at = obj("fxTitle").worldPosition();
    h.run(2.1);
    EXPECT_NEAR(obj("fxTitle").worldPosition().x, at.x, 1e-5);
    EXPECT_NEAR(obj("fxTitle").worldPosition().y, at.y, 1e-5);
    EXPECT_EQ(obj("fxPlay").transform().localScale, (Vec3{2, 2, 0}));
}

TEST_F(FixtureScreen, LeavingTheScreenWithinTwoSecondsLeavesNoTweenRunning) {
    h.run(1);
    auto& tweens = tb::tweenSystem(h.world());
    EXPECT_GE(tweens.trackedRunners(), 2u);
    screen->destroy();
    h.run(0.1);
    EXPECT_EQ(tweens.trackedRunners(), 0u);
}
