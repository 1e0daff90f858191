// The cake kitchen's edge cases that can hide faults: the spoon before the cocoa, a second touch
// of the bowl within the second, two decorations, two presses of the oven button, the baked cake
// before it is done, and a spoon whose scene data lacks its animation target.
#include "screens/levels/CakeStages.h"

using tbtest::CakeLevel;
using tbtest::cakeStages;
using enum tbtest::CakeStage;

TEST_F(CakeLevel, TheSpoonDoesNothingInTheBowlUntilItHasBeenInTheCocoa) {
    ASSERT_TRUE(playUntil(kSpoon));
    ASSERT_TRUE(draggable("spoon"));
    const int64_t before = g.frame();
    // Up and over, so the spoon reaches the bowl without passing the cocoa tin on the way.
    const tb::Vec2 spoon = find("spoon").canvasCentre();
    const tb::Vec2 bowl = find("bowl").canvasCentre();
    dragAlong("spoon", {{spoon.x, spoon.y - 160}, {bowl.x, bowl.y - 120}});
    EXPECT_GT(contact("spoon", "bowl"), before);
    EXPECT_EQ(contact("spoon", "chocolatepowder"), -1);
    g.step(90);
    EXPECT_FALSE(shown("cocoaIn"));
    EXPECT_TRUE(imageOn("spoon"));
    EXPECT_TRUE(shown("spoon"));
    EXPECT_FALSE(draggable("chocolate"));

    // In the cocoa it fills and holds still; the next touch of the bowl pours it.
    ASSERT_TRUE(g.play("drag spoon to chocolatepowder"));
    EXPECT_TRUE(shown("spoonCocoa"));
    EXPECT_FALSE(enabled("spoon", "ActionManager"));
    EXPECT_FALSE(find("spoon").getComponent<tb::TweenRunner>().enabled());
    EXPECT_FALSE(shown("cocoaIn"));
    ASSERT_TRUE(g.play("drag spoon to bowl"));
    EXPECT_TRUE(shown("cocoaIn"));
    EXPECT_FALSE(shown("spoonCocoa"));
    EXPECT_TRUE(enabled("chocolatepowder", "Animator"));
    ASSERT_TRUE(g.play("wait 1.1"));
    EXPECT_TRUE(draggable("chocolate"));
    EXPECT_FALSE(shown("chocolatepowder")) << "the empty tin leaves the counter";
}

TEST_F(CakeLevel, ASecondTouchOfTheBowlWithinTheSecondRepeatsTheRowButHandsOverOnce) {
    const tb::Vec2 bowl = find("bowl").canvasCentre();
    const tb::Vec2 flour = find("flour").canvasCentre();
    // Onto the bowl, off it to the left, and onto it again, in one drag.
    dragAlong("flour", {bowl, {flour.x - 60, bowl.y - 40}, bowl});
    ASSERT_EQ(count("contact", "flour bowl"), 2);
    const int64_t first = firstContact("flour", "bowl");
    const int64_t second = contact("flour", "bowl");
    ASSERT_LT(first, second);
    ASSERT_LT(second - first, 60);
    EXPECT_TRUE(shown("flourIn"));

    stepTo(first + 60);
    EXPECT_TRUE(draggable("waterJug"));
    EXPECT_FALSE(shown("flour"));
    // Had the second Wait lived on, it would hand over again when its second is up.
    tool("waterJug").setEnabled(false);
    find("waterJug").getComponent<ActionManager>().setEnabled(false);
    stepTo(second + 61);
    EXPECT_FALSE(enabled("waterJug", "ApplicatorListener"));
    EXPECT_FALSE(enabled("waterJug", "ActionManager"));
}

TEST_F(CakeLevel, TwoDecorationsShowBothCakesCueTwiceAndThePanelComesAfterTheFirst) {
    ASSERT_TRUE(playUntil(kDecorate));
    ASSERT_TRUE(g.play("tap Button1\nwait 1\ntap Button2"));
    const int64_t first = click("Button1");
    const int64_t second = click("Button2");
    ASSERT_GT(second, first);
    EXPECT_TRUE(shown("cake1"));
    EXPECT_TRUE(shown("cake2"));
    EXPECT_FALSE(shown("cake3"));
    EXPECT_EQ(count("cue", "PlaydoneSound"), 2);
    stepTo(first + 119);
    EXPECT_FALSE(shown("done"));
    g.step();
    EXPECT_TRUE(shown("done"));
    stepTo(second + 121);
    EXPECT_TRUE(shown("done"));
}

TEST_F(CakeLevel, TwoPressesOfTheOvenButtonRunTheBakeRoutineTwice) {
    ASSERT_TRUE(playUntil(kBake));
    ASSERT_TRUE(g.play("tap powerButton\nwait 1\ntap powerButton"));
    std::vector<int64_t> presses;
    for (const auto& e : tb::Trace::global().events())
        if (e.kind == "click" && e.detail == "powerButton") presses.push_back(e.frame);
    ASSERT_EQ(presses.size(), 2u);
    const int64_t first = presses[0], second = presses[1];
    stepTo(first + 300);
    EXPECT_TRUE(shown("pointer"));
    EXPECT_TRUE(shown("decorScene"));
    EXPECT_TRUE(draggable("bakingtray"));
    // Undo what the first did; the second does it all again when its own 5 s are up.
    find("pointer").setActive(false);
    find("decorScene").setActive(false);
    tool("bakingtray").setEnabled(false);
    find("closedoor").getComponent<tb::Button>().setEnabled(false);
    find("bakingtray").findComponent("Animator")->setEnabled(true);
    stepTo(second + 299);
    EXPECT_FALSE(shown("pointer"));
    g.step();
    EXPECT_TRUE(shown("pointer"));
    EXPECT_TRUE(shown("decorScene"));
    EXPECT_TRUE(draggable("bakingtray"));
    EXPECT_TRUE(find("closedoor").getComponent<tb::Button>().enabled());
    EXPECT_FALSE(enabled("bakingtray", "Animator"));
}

TEST_F(CakeLevel, TheBakedCakeCannotBeCarriedBeforeTheBakeIsOver) {
    ASSERT_TRUE(playUntil(kBake));
    const tb::Vec2 home = find("bakingtray").canvasCentre();
    // Before the oven is on there is nothing to grab; while it bakes the tray will not move.
    ASSERT_TRUE(g.play(
        "drag bakingtray by -300 0\ntap powerButton\nwait 2\ndrag bakingtray by -300 0\nwait 2.5"));
    EXPECT_EQ(contact("bakingtray", "cake"), -1);
    EXPECT_FALSE(imageOn("cake"));
    EXPECT_EQ(find("bakingtray").canvasCentre().x, home.x);
    EXPECT_EQ(find("bakingtray").canvasCentre().y, home.y);
    ASSERT_TRUE(g.play("wait 0.6\ntap closedoor\ndrag bakingtray to cake"));
    EXPECT_GT(contact("bakingtray", "cake"), 0);
    EXPECT_TRUE(imageOn("cake"));
}

TEST_F(CakeLevel, ASpoonWithoutItsAnimationTargetEndsThatPourAndNothingElse) {
    ASSERT_TRUE(playUntil(kSpoon));
    tool("spoon").obj2.reset();
    ASSERT_TRUE(g.play("drag spoon to chocolatepowder\ndrag spoon to bowl"));
    const int64_t poured = contact("spoon", "bowl");
    ASSERT_GT(poured, 0);
    // The steps before the missing one happened, the rest of the row did not.
    EXPECT_FALSE(imageOn("spoon"));
    EXPECT_FALSE(shown("spoonCocoa"));
    EXPECT_TRUE(shown("cocoaIn"));
    EXPECT_FALSE(enabled("chocolatepowder", "Animator"));
    // The bowl ran its own dispatch for the same contact.
    EXPECT_EQ(g.lastFrame("contact", "bowl spoon"), poured);
    stepTo(poured + 90);
    EXPECT_FALSE(draggable("chocolate")) << "no Wait was started";
    EXPECT_TRUE(shown("spoon"));
    // The next contact is handled as usual: the spoon still fills in the cocoa.
    find("spoon").getComponent<tb::Image>().setEnabled(true);
    ASSERT_TRUE(g.play("drag spoon to chocolatepowder"));
    EXPECT_TRUE(shown("spoonCocoa"));
    ASSERT_TRUE(g.play("tap homeButton\nexpect screen SELECTION"));
}

TEST_F(CakeLevel, FlourFlickedOntoTheBowlInOneFramePoursAsADragWould) {
    ASSERT_TRUE(play("wait 4"));
    flick("flour", "bowl");
    EXPECT_GT(contact("flour", "bowl"), 0);
    EXPECT_TRUE(shown("flourIn"));
    EXPECT_FALSE(imageOn("flour"));
    EXPECT_EQ(find("flour").anchoredPosition().x, tool("flour").startPosition.x);
}
