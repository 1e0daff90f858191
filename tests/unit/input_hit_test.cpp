// Which object a press reaches and when a press and release make a click: the topmost image
// wins, overlays swallow taps, disabled buttons do nothing, and the handler is found up the
// parents. Real pointer events go through the input system, as the window would send them.
#include "engine/input/InputSystem.h"
#include "support/Harness.h"
#include "support/Probe.h"

using tb::PointerEvent;
using tb::Vec2;
using tbtest::Harness;

namespace {

class Hit : public ::testing::Test {
  protected:
    // Presses at a canvas point in one frame and releases at `releaseAt` (default: the same
    // point) in the next, like a finger.
    void tapAt(Vec2 at, std::optional<Vec2> releaseAt = std::nullopt) {
        h.world().pointer().queue({PointerEvent::Kind::Press, at});
        h.world().step();
        h.world().pointer().queue({PointerEvent::Kind::Release, releaseAt.value_or(at)});
        h.world().step();
    }
    std::vector<std::string> clicks() const { return h.events("click"); }
    Harness h;
};

// Two overlapping buttons, a button under a plain picture, a button whose image is on a child,
// and a button behind an image that takes no presses.
constexpr const char* kScreen =
    R"({"name": "screen", "components": [{"type": "Canvas"}], "children": [
    {"name": "low", "pos": [-100, 0], "size": [200, 200], "components": [
        {"type": "Image", "sprite": null}, {"type": "Button"}]},
    {"name": "high", "pos": [-50, 0], "size": [100, 100], "components": [
        {"type": "Image"}, {"type": "Button"}]},
    {"name": "under", "pos": [200, 0], "size": [100, 100], "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "cover", "pos": [200, 0], "size": [200, 200], "components": [{"type": "Image"}]},
    {"name": "parentButton", "pos": [0, 250], "size": [10, 10], "components": [{"type": "Button"}],
     "children": [{"name": "face", "size": [120, 120], "components": [{"type": "Image"}]}]},
    {"name": "ghost", "pos": [-300, -250], "size": [100, 100], "components": [
        {"type": "Image", "raycastTarget": false}, {"type": "Button"}]},
    {"name": "behindGhost", "pos": [-300, -250], "size": [50, 50], "components": [{"type": "Image"}, {"type": "Button"}]}
]})";

Vec2 canvas(float x, float y) {
    return {512 + x, 384 - y};
}

}  // namespace

TEST_F(Hit, TheTopmostImageTakesThePressAndALaterSiblingIsOnTop) {
    h.spawn(kScreen);
    tapAt(canvas(-50, 0));   // inside both low and high: high comes later
    tapAt(canvas(-180, 0));  // only low
    EXPECT_EQ(clicks(), (std::vector<std::string>{"high", "low"}));
    EXPECT_EQ(h.world().lastClicked->name(), "low");
}

TEST_F(Hit, ALaterRootIsOnTopOfAnEarlierOne) {
    h.spawn(kScreen);
    h.spawn(
        R"({"name": "overlay", "size": [1024, 768], "components": [{"type": "Image"}, {"type": "Button"}]})");
    tapAt(canvas(-50, 0));
    EXPECT_EQ(clicks(), std::vector<std::string>{"overlay"});
}

TEST_F(Hit, ACanvasWithASortOrderLiftsItsSubtreeAboveLaterRoots) {
    h.spawn(R"({"name": "popup", "components": [{"type": "Canvas", "sortOrder": 5}], "children": [
        {"name": "popupButton", "size": [100, 100], "components": [{"type": "Image"}, {"type": "Button"}]}]})");
    h.spawn(kScreen);
    tapAt(canvas(0, 0));
    EXPECT_EQ(clicks(), std::vector<std::string>{"popupButton"});
}

TEST_F(Hit, AnImageWithNoHandlerSwallowsTheTap) {
    h.spawn(kScreen);
    // "under" is a button, but "cover" is drawn over it and has no handler.
    tapAt(canvas(200, 0));
    EXPECT_TRUE(clicks().empty());
    h.find("cover").setActive(false);
    tapAt(canvas(200, 0));
    EXPECT_EQ(clicks(), std::vector<std::string>{"under"}) << "a hidden overlay blocks nothing";
}

TEST_F(Hit, AnImageThatIsNoRaycastTargetOrIsDisabledLetsThePressThrough) {
    auto& screen = h.spawn(kScreen);
    tapAt(canvas(-300, -250));
    EXPECT_EQ(clicks(), std::vector<std::string>{"behindGhost"});
    screen.child(3).getComponent<tb::Image>().setEnabled(false);  // the cover
    tapAt(canvas(200, 0));
    EXPECT_EQ(clicks().back(), "under");
}

TEST_F(Hit, TheHandlerIsFoundUpThroughTheParents) {
    h.spawn(kScreen);
    tapAt(canvas(40, 280));  // on the child "face", which has no button of its own
    EXPECT_EQ(clicks(), std::vector<std::string>{"parentButton"});
    EXPECT_EQ(h.world().lastClicked->name(), "parentButton");
}

TEST_F(Hit, ADisabledButtonDoesNothing) {
    auto& screen = h.spawn(kScreen);
    auto& high = screen.child(1).getComponent<tb::Button>();
    high.setEnabled(false);
    h.world().lastClicked.reset();
    tapAt(canvas(-50, 0));
    EXPECT_TRUE(clicks().empty()) << "the image still takes the press; its parent has no button";
    EXPECT_FALSE(h.world().lastClicked);
    // Disabled between press and release: no click either.
    high.setEnabled(true);
    h.world().pointer().queue({PointerEvent::Kind::Press, canvas(-50, 0)});
    h.world().step();
    high.setEnabled(false);
    h.world().pointer().queue({PointerEvent::Kind::Release, canvas(-50, 0)});
    h.world().step();
    EXPECT_TRUE(clicks().empty());
}

TEST_F(Hit, AClickNeedsTheReleaseOverTheSameButton) {
    h.spawn(kScreen);
    tapAt(canvas(-50, 0), canvas(-180, 0));  // pressed on high, released over low
    EXPECT_TRUE(clicks().empty());
    tapAt(canvas(-40, 10), canvas(-60, -10));  // moved a little but stayed on high
    EXPECT_EQ(clicks(), std::vector<std::string>{"high"});
}

TEST_F(Hit, ARotatedImageIsHitWhereItIsDrawn) {
    // A long thin bar turned a quarter round stands upright.
    h.spawn(
        R"({"name": "bar", "rot": [0, 0, 90], "size": [300, 40], "components": [{"type": "Image"}, {"type": "Button"}]})");
    tapAt(canvas(120, 0));
    EXPECT_TRUE(clicks().empty());
    tapAt(canvas(0, 120));
    EXPECT_EQ(clicks(), std::vector<std::string>{"bar"});
}

TEST_F(Hit, ClickBindingsByNameRunAfterTheButtonBecomesTheLastClicked) {
    tbtest::Probe::log().clear();
    tbtest::registerProbe();
    h.spawn(
        R"({"name": "screen", "id": "root", "components": [{"type": "Probe", "label": "screen"}], "children": [
        {"name": "go", "size": [100, 100], "components": [{"type": "Image"},
            {"type": "Button", "onClick": [{"object": "#root", "call": "Probe.ping"}, {"object": "#root", "call": "ping"}]}]}]})");
    h.world().step();
    tbtest::Probe::log().clear();
    tapAt(canvas(0, 0));
    EXPECT_EQ(clicks(), std::vector<std::string>{"go"});
    EXPECT_EQ(tbtest::Probe::log(), (std::vector<std::string>{"screen:ping", "screen:ping"}));
    EXPECT_EQ(h.world().lastClicked->name(), "go");
}

TEST_F(Hit, PointerStateFollowsThePlayedEvents) {
    h.spawn(kScreen);
    h.world().pointer().queue({PointerEvent::Kind::Press, canvas(10, 20)});
    h.world().step();
    EXPECT_TRUE(h.world().pointer().down());
    EXPECT_EQ(h.world().pointer().position(), canvas(10, 20));
    h.world().pointer().queue({PointerEvent::Kind::Move, canvas(30, 20)});
    h.world().pointer().queue({PointerEvent::Kind::Release, canvas(40, 20)});
    h.world().step();
    EXPECT_FALSE(h.world().pointer().down());
    EXPECT_EQ(h.world().pointer().position(), canvas(40, 20));
}

TEST_F(Hit, OnlyTheCanvasCanBeTouched) {
    // A button that reaches past the right edge: a press there (a letterbox bar in the window, or
    // a point off the canvas) reaches nothing; the same button inside the canvas clicks.
    h.spawn(R"({"name": "screen", "components": [{"type": "Canvas"}], "children": [
        {"name": "edge", "pos": [500, 0], "size": [200, 200], "components": [{"type": "Image"}, {"type": "Button"}]}]})");
    tapAt({1100, 384});
    tapAt({-5, 384});
    EXPECT_TRUE(clicks().empty());
    tapAt({1000, 384});
    EXPECT_EQ(clicks(), (std::vector<std::string>{"edge"}));
}
