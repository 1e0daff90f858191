// Hint hands and the ready look of tools on a small screen played headless through real pointer
// events: a hand shows what to touch only after the child has been still a while and only while
// a tap there would really reach it; a drag hand goes from the tool to its free target; one hand
// shows at a time; and a tool looks ready exactly while its drag handler is on.
#include "engine/input/InputSystem.h"
#include "screens/levels/LevelPlay.h"
#include "support/Harness.h"
#include "toolkit/ApplicatorListener.h"
#include "toolkit/Hint.h"
#include "toolkit/ReadyLook.h"
#include "toolkit/RowEffects.h"

using namespace kit;

using tbtest::Harness;

namespace {

const char* kScreen = R"({
  "name": "hintScreen",
  "components": [{"type": "Canvas"}],
  "children": [
    {"id": "button", "name": "hsButton", "pos": [-300, 200], "size": [110, 110],
     "components": [{"type": "Image", "sprite": "art/common/home.svg"}, {"type": "Button"}]},
    {"id": "tool", "name": "hsTool", "pos": [300, -200], "size": [120, 120],
     "components": [{"type": "Image", "sprite": "art/cake/spoon.svg"}, {"type": "BoxCollider2D"},
                    {"type": "ApplicatorListener"}, {"type": "ReadyLook"}]},
    {"id": "places", "name": "hsPlaces",
     "children": [
       {"name": "hsPlace", "pos": [-200, -200], "size": [120, 120],
        "components": [{"type": "Image", "sprite": "art/cake/bowl.svg"}, {"type": "BoxCollider2D"}]},
       {"name": "hsPlace", "pos": [0, -200], "size": [120, 120],
        "components": [{"type": "Image", "sprite": "art/cake/bowl.svg"}, {"type": "BoxCollider2D"}]}]},
    {"id": "cover", "name": "hsCover", "active": false, "size": [1024, 768],
     "components": [{"type": "Image", "color": [255, 255, 255, 0]}]},
    {"id": "gate", "name": "hsGate", "active": false},
    {"name": "hsDragHint", "size": [120, 120],
     "components": [{"type": "Image", "sprite": "art/common/pointer.svg", "raycastTarget": false},
                    {"type": "Hint", "touch": ["#tool"], "to": ["#places"]}]},
    {"name": "hsTapHint", "size": [120, 120],
     "components": [{"type": "Image", "sprite": "art/common/pointer.svg", "raycastTarget": false},
                    {"type": "Hint", "touch": ["#button"], "once": ["#gate"], "delay": 3}]}
  ]})";

class HintScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        ToolGroup g;
        g.number = 951;
        g.contact = {row(name("hsTool"), name("hsPlace"), Effects{})};
        ApplicatorListener::registerGroup(std::move(g));
        h.spawn(kScreen, "scenes/hints.json");
    }
    void TearDown() override { ApplicatorListener::unregisterGroup(951); }
    tb::GameObject& obj(const std::string& name) { return h.find(name); }
    bool drawn(const std::string& hint) { return obj(hint).getComponent<tb::Image>().enabled(); }
    tb::Vec2 tip(const std::string& hint) { return tbtest::fingertip(obj(hint)); }
    void press(tb::Vec2 at) { h.world().pointer().queue({tb::PointerEvent::Kind::Press, at}); }
    void release(tb::Vec2 at) { h.world().pointer().queue({tb::PointerEvent::Kind::Release, at}); }
    static void near(tb::Vec2 a, tb::Vec2 b) {
        EXPECT_NEAR(a.x, b.x, 1);
        EXPECT_NEAR(a.y, b.y, 1);
    }
    Harness h;
};

}  // namespace

TEST_F(HintScreen, TheHandWaitsForAStillChildAndGoesAtTheNextTouch) {
    h.run(1.9);
    EXPECT_FALSE(drawn("hsDragHint"));
    h.run(0.2);
    EXPECT_TRUE(drawn("hsDragHint"));
    // A press anywhere, held: no hand while the finger is down, nor for the delay after it.
    const tb::Vec2 empty{512, 700};
    press(empty);
    h.run(3);
    EXPECT_FALSE(drawn("hsDragHint"));
    release(empty);
    h.run(1.9);
    EXPECT_FALSE(drawn("hsDragHint"));
    h.run(0.2);
    EXPECT_TRUE(drawn("hsDragHint"));
}

TEST_F(HintScreen, ADragHandGoesFromTheToolToTheFirstFreeTargetAndStopsWhenNoneIsLeft) {
    h.run(2.05);
    ASSERT_TRUE(drawn("hsDragHint"));
    near(tip("hsDragHint"), obj("hsTool").canvasCentre());
    h.run(1.7);  // the glide is over
    near(tip("hsDragHint"), obj("hsPlace#1").canvasCentre());
    // The first place taken: the hand goes to the second; both taken: no hand.
    obj("hsPlace#1").getComponent<tb::BoxCollider2D>().setEnabled(false);
    h.run(2.5);
    near(tip("hsDragHint"), obj("hsPlace#2").canvasCentre());
    obj("hsPlace#2").setActive(false);
    h.run(0.1);
    EXPECT_FALSE(drawn("hsDragHint"));
}

TEST_F(HintScreen, NoHandPointsAtWhatATapWouldNotReach) {
    obj("hsPlaces").setActive(false);  // the drag hand has nowhere to go
    obj("hsGate").setActive(true);
    h.run(3.1);
    ASSERT_TRUE(drawn("hsTapHint"));
    near(tip("hsTapHint"), obj("hsButton").canvasCentre());
    // Something over the button, or the button off: a tap would not reach it.
    obj("hsCover").setActive(true);
    h.run(0.1);
    EXPECT_FALSE(drawn("hsTapHint"));
    obj("hsCover").setActive(false);
    obj("hsButton").getComponent<tb::Button>().setEnabled(false);
    h.run(0.1);
    EXPECT_FALSE(drawn("hsTapHint"));
}

TEST_F(HintScreen, AHandThatWaitsForSomethingCountsItsDelayFromItAndOneHandShowsAtATime) {
    obj("hsPlaces").setActive(false);
    h.run(5);
    EXPECT_FALSE(drawn("hsTapHint")) << "its gate is still closed";
    obj("hsGate").setActive(true);
    h.run(2.9);
    EXPECT_FALSE(drawn("hsTapHint")) << "three seconds from the gate, not from the last touch";
    h.run(0.2);
    EXPECT_TRUE(drawn("hsTapHint"));
    // The drag hand comes earlier in the screen: once it can show, it is the one that does.
    obj("hsPlaces").setActive(true);
    h.run(0.1);
    EXPECT_TRUE(drawn("hsDragHint"));
    EXPECT_FALSE(drawn("hsTapHint"));
}

TEST_F(HintScreen, AToolLooksReadyExactlyWhileItCanBePickedUp) {
    tb::GameObject& tool = obj("hsTool");
    const auto& image = tool.getComponent<tb::Image>();
    h.run(0.5);
    EXPECT_EQ(image.color.a, 255);
    EXPECT_GT(tool.transform().localScale.x, 1.0f) << "the ready tool swells";
    tool.getComponent<ApplicatorListener>().setEnabled(false);
    h.run(0.1);
    EXPECT_LT(image.color.a, 255) << "a tool that cannot be used rests, dimmed";
    EXPECT_EQ(tool.transform().localScale.x, 1.0f);
    EXPECT_FALSE(drawn("hsDragHint")) << "and no hand shows it";
    tool.getComponent<ApplicatorListener>().setEnabled(true);
    h.run(0.1);
    EXPECT_EQ(image.color.a, 255);
}
