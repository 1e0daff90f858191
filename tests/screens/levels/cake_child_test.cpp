// The kitchen as a child plays it, where it once went wrong: the oven door after the bake opens
// from anywhere on it, the finished oven stays quiet, the cake chosen last is the one on top,
// and the completion panel leaves the cake in view.
#include "platform/render/Render.h"
#include "screens/levels/CakeStages.h"

using tbtest::CakeLevel;
using enum tbtest::CakeStage;

namespace {

class CakeAsAChildPlays : public CakeLevel {
  protected:
    // The object whose picture is drawn topmost at a canvas point.
    std::string drawnOnTopAt(tb::Vec2 p) const {
        const auto drawables = tb::collectDrawables(g.h.world());
        for (auto it = drawables.rbegin(); it != drawables.rend(); ++it)
            if (it->image && it->image->color.a > 0 && it->contains(p)) return it->object->name();
        return "";
    }
    // The object's rectangle on the canvas: left, top, right, bottom.
    struct Box {
        float left, top, right, bottom;
    };
    Box box(const std::string& name) const {
        const tb::GameObject& o = find(name);
        const tb::Vec2 c = o.canvasCentre();
        const tb::Vec3 s = o.worldScale();
        const tb::Vec2 half{o.transform().size.x * s.x / 2, o.transform().size.y * s.y / 2};
        return {c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y};
    }
};

}  // namespace

namespace {

// Where on the closed door a child taps, as fractions of its width and height from its top left.
struct DoorSpot {
    const char* name;
    float x, y;
};

const DoorSpot kDoorSpots[] = {
    {"overTheCake", 0.5f, 0.55f}, {"lowOnTheLeft", 0.1f, 0.9f}, {"windowEdge", 0.88f, 0.3f}};

class DoorAfterTheBake : public CakeAsAChildPlays,
                         public ::testing::WithParamInterface<DoorSpot> {};

}  // namespace

TEST_P(DoorAfterTheBake, ATapAnywhereOnTheDoorOpensIt) {
    ASSERT_TRUE(playUntil(kCake));
    const Box door = box("closedoor");
    const DoorSpot& spot = GetParam();
    tapAt({door.left + (door.right - door.left) * spot.x,
           door.top + (door.bottom - door.top) * spot.y});
    EXPECT_TRUE(shown("opendoor"));
    EXPECT_FALSE(shown("closedoor"));
}

INSTANTIATE_TEST_SUITE_P(Spots, DoorAfterTheBake, ::testing::ValuesIn(kDoorSpots),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CakeAsAChildPlays, TheBakedCakeWaitsBehindTheClosedDoor) {
    ASSERT_TRUE(playUntil(kCake));
    EXPECT_TRUE(draggable("bakingtray"));
    // Pressed on the closed door, the drag moves nothing and opens nothing.
    ASSERT_TRUE(play("drag bakingtray to cake"));
    EXPECT_EQ(contact("bakingtray", "cake"), -1);
    EXPECT_TRUE(shown("closedoor"));
    ASSERT_TRUE(play("tap closedoor\ndrag bakingtray to cake"));
    EXPECT_GT(contact("bakingtray", "cake"), 0);
}

// The cake cannot be lifted through the glass, so while the door is shut on it every hand shown
// taps the door, never the way to the plate; once the door is open, the hand takes the cake.
TEST_F(CakeAsAChildPlays, TheHandTapsTheShutDoorBeforeItShowsTheCakeTheWayToThePlate) {
    ASSERT_TRUE(playUntil(kCake));
    int handFrames = 0;
    for (int i = 0; i < 4 * 60; ++i, g.step())
        for (const tb::GameObject* hand : hintsShown()) {
            ++handFrames;
            const tb::GameObject* at = pointedAt(*hand);
            ASSERT_TRUE(at && at->name() == "closedoor")
                << hand->path() << " points at " << (at ? at->path() : "nothing") << " after "
                << i / 60.0 << " s";
        }
    EXPECT_GT(handFrames, 0);
    ASSERT_TRUE(play("tap closedoor"));
    const tb::GameObject* first = nullptr;
    for (int i = 0; i < 5 * 60 && !first; ++i, g.step())
        for (const tb::GameObject* hand : hintsShown())
            if (!first) first = pointedAt(*hand);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name(), "bakingtray");
}

TEST_F(CakeAsAChildPlays, OnceTheCakeIsOutTheOvenNoLongerAnswersAndNoHintComesBack) {
    ASSERT_TRUE(playUntil(kDecorate));
    const int64_t out = contact("bakingtray", "cake");
    // Door, door, power, as a child would try, and then a long wait.
    tapAt(find("opendoor").canvasCentre());
    tapAt(find("ovenButtonOpen").canvasCentre());
    ASSERT_TRUE(play("wait 6"));
    EXPECT_TRUE(shown("opendoor"));
    EXPECT_FALSE(shown("pointer"));
    for (const char* b : {"closedoor", "opendoor", "powerButton"}) EXPECT_LT(click(b), out) << b;
    // The oven light is inside the oven: with the door open it is not drawn over the door.
    const Box door = box("opendoor");
    EXPECT_NE(drawnOnTopAt({(door.left + door.right) / 2, door.bottom - 30}), "ovenOn");
}

TEST_F(CakeAsAChildPlays, TheDecorationChosenLastIsTheOneOnTop) {
    ASSERT_TRUE(playUntil(kDecorate));
    const tb::Vec2 cake = find("cake").canvasCentre();
    ASSERT_TRUE(play("tap Button3"));
    EXPECT_EQ(drawnOnTopAt(cake), "cake3");
    ASSERT_TRUE(play("tap Button1"));
    EXPECT_TRUE(shown("cake3"));  // both stay shown
    EXPECT_EQ(drawnOnTopAt(cake), "cake1");
    ASSERT_TRUE(play("tap Button3"));
    EXPECT_EQ(drawnOnTopAt(cake), "cake3");
}

TEST_F(CakeAsAChildPlays, TheCompletionPanelLeavesTheCakeInView) {
    ASSERT_TRUE(playUntil(kDecorate));
    ASSERT_TRUE(play("tap Button2\nwait 2.1\nexpect active done"));
    const Box panel = box("done"), cake = box("cake2");
    const bool overlap = panel.left < cake.right && cake.left < panel.right &&
                         panel.top < cake.bottom && cake.top < panel.bottom;
    EXPECT_FALSE(overlap);
}

// The yellow button taught the child to open and shut the door; on the open oven after the bake
// no tap anywhere on the door, its button or its edge, shuts it on the cake, and the cake can
// still be lifted out. The points run over the whole door a few pixels apart, from corner to
// corner; one that shut the door would lock it until a second bake, so the first is reported.
TEST_F(CakeAsAChildPlays, AfterTheBakeNoTapOnTheOpenDoorShutsTheCakeIn) {
    ASSERT_TRUE(playUntil(kCake));
    ASSERT_TRUE(play("tap closedoor"));
    ASSERT_TRUE(shown("opendoor"));
    const Box door = box("opendoor");
    constexpr float kStep = 10, kInset = 1;
    const int64_t opened = g.frame();
    int tapped = 0;
    for (float y = door.top + kInset; y <= door.bottom - kInset; y += kStep)
        for (float x = door.left + kInset; x <= door.right - kInset; x += kStep) {
            tapAt({x, y});
            ++tapped;
            ASSERT_TRUE(shown("opendoor") && !shown("closedoor"))
                << "a tap at " << x << ", " << y << " (" << x - door.left << ", " << y - door.top
                << " into the door) shut it on the cake";
        }
    EXPECT_GT(tapped, 500);
    EXPECT_LT(click("opendoor"), opened) << "the door's button still answered";
    ASSERT_TRUE(play("drag bakingtray to cake"));
    EXPECT_GT(contact("bakingtray", "cake"), 0);
}

TEST_F(CakeAsAChildPlays, BeforeTheBakeTheYellowButtonStillOpensShutsAndSwitchesOn) {
    ASSERT_TRUE(playUntil(kDoor));
    // Stages so far put the tin in; the door is worked by its yellow button alone.
    const tb::Vec2 button = find("powerButton").canvasCentre();
    tapAt(button);
    EXPECT_TRUE(shown("opendoor"));
    tapAt(button);
    EXPECT_TRUE(shown("closedoor"));
    tapAt(button);
    EXPECT_TRUE(enabled("powerButton", "Animator"));
}
