// The bathroom as a small child plays it: quick flicks instead of careful drags, tools dropped
// anywhere, taps on everything, the home button at any moment and the level opened again.
#include <cmath>

#include "engine/scene/World.h"
#include "screens/levels/ToiletStages.h"

using tbtest::ToiletLevel;
using tbtest::toilet::stages;
using enum tbtest::toilet::Stage;

namespace {

class ToiletAsAChildPlays : public ToiletLevel {
  protected:
    // Flicks `tool` onto `target` `times` times, a few frames apart; returns the contacts made.
    int flicks(const std::string& tool, const std::string& target, int times) {
        const int before = count("contact", tool + " " + target);
        for (int i = 0; i < times; ++i) {
            flick(tool, target);
            g.step(3);
        }
        return count("contact", tool + " " + target) - before;
    }
    bool near(tb::Vec2 a, tb::Vec2 b) const {
        return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f;
    }
};

}  // namespace

TEST_F(ToiletAsAChildPlays, FlicksCleanTheWholeBathroomAsDragsDo) {
    ASSERT_TRUE(playUntil(kCleaner));
    EXPECT_EQ(flicks("cleaner", "floordirt", 1), 1);
    g.step(121);
    EXPECT_EQ(flicks("spongebob", "foam", 12), 12);
    g.step(121);
    EXPECT_EQ(flicks("wiper", "floordirt", 12), 12);
    g.step(181);
    ASSERT_TRUE(shown("toiletTools"));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(flicks("handle", "germs", 1), 1);
        // A flick ends the drag at once: the bottle is itself again.
        EXPECT_TRUE(imageOn("handle"));
        EXPECT_FALSE(shown("spraying"));
    }
    g.step(121);
    EXPECT_EQ(flicks("toiletCleaner", "commodedirt", 12), 12);
    g.step(181);
    ASSERT_TRUE(flushButton().activeInHierarchy());
    ASSERT_TRUE(play("tap handle\nwait 8.1\nexpect active done"));
}

namespace {

// Where a child brings the spray, held by its bottle: a way round to one side of the germs, well
// out of their reach, and the last leg from there to where the finger stays.
struct Approach {
    const char* side;
    std::vector<tb::Vec2> (*path)(tb::Vec2 rest, const tbtest::CanvasBox& germs);
};

tb::Vec2 middle(const tbtest::CanvasBox& b) {
    return {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
}

void PrintTo(const Approach& a, std::ostream* os) {
    *os << a.side;
}

const Approach kApproaches[] = {
    {"fromTheLeft",
     [](tb::Vec2, const tbtest::CanvasBox& g) {
         return std::vector<tb::Vec2>{{g.left - 200, middle(g).y}, middle(g)};
     }},
    {"fromAbove",
     [](tb::Vec2 rest, const tbtest::CanvasBox& g) {
         return std::vector<tb::Vec2>{{rest.x, g.top - 120}, {middle(g).x, g.top - 120}, middle(g)};
     }},
    {"fromTheRight",
     [](tb::Vec2 rest, const tbtest::CanvasBox& g) {
         return std::vector<tb::Vec2>{{rest.x, g.top - 120},
                                      {g.right + 120, g.top - 120},
                                      {g.right + 120, middle(g).y},
                                      middle(g)};
     }},
    {"fromBelow",
     [](tb::Vec2 rest, const tbtest::CanvasBox& g) {
         return std::vector<tb::Vec2>{
             {rest.x, g.bottom + 160}, {middle(g).x, g.bottom + 160}, middle(g)};
     }},
    // The bottle just left of the germs, its mist over them.
    {"besideThemTheMistOverThem",
     [](tb::Vec2, const tbtest::CanvasBox& g) {
         return std::vector<tb::Vec2>{{g.left - 200, middle(g).y}, {g.left - 40, middle(g).y - 30}};
     }},
};

class ToiletSprayHeld : public ToiletAsAChildPlays,
                        public ::testing::WithParamInterface<Approach> {};

}  // namespace

TEST_P(ToiletSprayHeld, TheBottleHeldOnTheGermsOrBesideThemSpraysThem) {
    ASSERT_TRUE(playUntil(kGerms));
    const tb::Vec2 rest = find("handle").canvasCentre();
    const auto path = GetParam().path(rest, tbtest::boxOf(find("germs"), true));
    // Each leg is 8 frames after the press; the spray may touch only on the last one.
    const int64_t lastLeg = g.frame() + 1 + 8 * static_cast<int64_t>(path.size() - 1);
    dragAlong("handle", path, true);
    const int64_t at = contact("handle", "germs");
    ASSERT_GT(at, 0) << "the spray never reached the germs";
    EXPECT_GT(at, lastLeg) << "it touched the germs before it came to them";
    EXPECT_EQ(tool("handle").counter, 1);
    EXPECT_EQ(cuesAt(at), std::vector<std::string>{"PlayShowerSound"});
    EXPECT_TRUE(shown("spraying"));
    EXPECT_FALSE(imageOn("handle"));
    EXPECT_TRUE(enabled("germs", "Animator"));
    letGo();
    EXPECT_TRUE(imageOn("handle"));
    EXPECT_FALSE(shown("spraying"));
}

INSTANTIATE_TEST_SUITE_P(Sides, ToiletSprayHeld, ::testing::ValuesIn(kApproaches),
                         [](const auto& info) { return std::string(info.param.side); });

namespace {

// A tool dropped where nothing of its own is: it comes back and nothing counts.
struct Miss {
    const char* what;
    int stage;
    const char* tool;
    const char* script;  // the drag, away from its target or onto a wrong one
    const char* target;  // the tool's own target, which it must not have touched
};

void PrintTo(const Miss& m, std::ostream* os) {
    *os << m.what;
}

const Miss kMisses[] = {
    {"cleanerOnTheMat", kCleaner, "cleaner", "drag cleaner by 0 150", "floordirt"},
    {"cleanerOffTheTop", kCleaner, "cleaner", "drag cleaner by 40 -400", "floordirt"},
    {"spongeOnTheDuck", kSponge, "spongebob", "drag spongebob by 70 260", "foam"},
    {"wiperOnTheMat", kWiper, "wiper", "drag wiper by 40 120", "floordirt"},
    {"sprayOnTheBath", kGerms, "handle", "drag handle by -300 0", "germs"},
    {"sprayOnTheFloor", kGerms, "handle", "drag handle by 0 220", "germs"},
    {"brushOnTheMirror", kBrush, "toiletCleaner", "drag toiletCleaner by 0 -200", "commodedirt"},
    {"brushUnderTheCabinet", kBrush, "toiletCleaner", "drag toiletCleaner by 0 240", "commodedirt"},
};

class ToiletDroppedAnywhere : public ToiletAsAChildPlays,
                              public ::testing::WithParamInterface<Miss> {};

}  // namespace

TEST_P(ToiletDroppedAnywhere, TheToolComesBackAndNothingCounts) {
    const Miss& m = GetParam();
    ASSERT_TRUE(playUntil(m.stage));
    const tb::Vec2 home = find(m.tool).anchoredPosition();
    const bool germAnimator = enabled("germs", "Animator");
    const int dirt = alpha(m.target);
    ASSERT_TRUE(g.play(m.script));
    EXPECT_EQ(contact(m.tool, m.target), -1);
    EXPECT_TRUE(near(find(m.tool).anchoredPosition(), home));
    EXPECT_EQ(tool(m.tool).counter, 0);
    EXPECT_EQ(alpha(m.target), dirt);
    EXPECT_EQ(enabled("germs", "Animator"), germAnimator);
    EXPECT_TRUE(draggable(m.tool)) << "the tool can be used again";
    ASSERT_TRUE(g.play("wait 3.5"));
    EXPECT_TRUE(shown(m.tool)) << "a miss handed over to the next tool";
}

INSTANTIATE_TEST_SUITE_P(Misses, ToiletDroppedAnywhere, ::testing::ValuesIn(kMisses),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(ToiletAsAChildPlays, TapsBeforeTheCoverLiftsAndOnTheRoomDoNothing) {
    ASSERT_TRUE(play("wait 2\ntap floorButton\ntap toilet\ntap germs"));
    EXPECT_EQ(click("floorButton"), -1) << "the cover takes every tap until the help is heard";
    EXPECT_FALSE(shown("floorScene"));
    ASSERT_TRUE(playUntil(kGerms));
    // The germ spray shares the flush button's name but is no button: tapping it flushes nothing.
    const std::string before = tbtest::sceneState(find("level7"));
    ASSERT_TRUE(play("tap handle\ntap germs\ntap commodedirt\ntap toilet\ntap background\nwait 1"));
    EXPECT_EQ(click("handle"), -1);
    EXPECT_EQ(tbtest::sceneState(find("level7")), before);
    EXPECT_TRUE(draggable("handle"));
}

namespace {

class ToiletToolsAtRest : public ToiletAsAChildPlays, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(ToiletToolsAtRest, WhatCanBePickedUpLiesOnScreenApartAndOffItsTargets) {
    ASSERT_TRUE(playUntil(GetParam()));
    EXPECT_TRUE(toolsRestApart("level7"));
}

INSTANTIATE_TEST_SUITE_P(Stages, ToiletToolsAtRest, ::testing::Range(0, kFinished + 1),
                         [](const auto& info) { return "stage" + std::to_string(info.param); });

TEST_F(ToiletAsAChildPlays, ThePouredBottleCannotBeTakenAgain) {
    ASSERT_TRUE(playUntil(kCleaner));
    ASSERT_TRUE(play("drag cleaner to floordirt\ndrag cleaner to floordirt"));
    EXPECT_EQ(count("contact", "cleaner floordirt"), 1);
    ASSERT_TRUE(play("wait 2.1\nexpect active spongebob"));
}

namespace {

class ToiletHomeAtAnyStage : public ToiletAsAChildPlays,
                             public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(ToiletHomeAtAnyStage, LeavesMarksTheLevelAndNothingOfItPlaysOn) {
    ASSERT_TRUE(playUntil(GetParam()));
    // Half way into the next stage's hand-over, where one is pending.
    if (GetParam() < kFinished) {
        const std::string next = stages()[static_cast<size_t>(GetParam())];
        ASSERT_TRUE(play(next.substr(0, next.rfind("wait"))));
    }
    ASSERT_TRUE(play("tap homeButton\nexpect screen SELECTION\nexpect pref toiletCleaning 1"));
    const int64_t left = g.frame();
    ASSERT_TRUE(play("wait 9"));
    for (const std::string& e : g.eventsFrom(left + 1)) EXPECT_NE(e.rfind("cue ", 0), 0u) << e;
    EXPECT_EQ(g.h.world().findByName("floorScene"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Stages, ToiletHomeAtAnyStage, ::testing::Range(0, kFinished + 1),
                         [](const auto& info) { return "stage" + std::to_string(info.param); });

TEST_F(ToiletAsAChildPlays, OpenedAgainTheLevelStartsOverWithNewTools) {
    ASSERT_TRUE(playUntil(kBrush));
    ASSERT_TRUE(play("tap homeButton\nwait 1\ntap toiletCleaning\nwait 2.1\nexpect screen LEVEL7"));
    EXPECT_TRUE(shown("Lock"));
    EXPECT_TRUE(shown("floorMess"));
    EXPECT_TRUE(shown("germs"));
    EXPECT_FALSE(enabled("germs", "Animator"));
    EXPECT_FALSE(shown("toiletTools"));
    EXPECT_EQ(alpha("commodedirt"), 255);
    ASSERT_TRUE(playUntil(kFinished));
    EXPECT_TRUE(shown("done"));
    EXPECT_EQ(tool("handle").counter, 5);
}
