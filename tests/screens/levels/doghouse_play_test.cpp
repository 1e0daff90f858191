// The doghouse level played headless from its opening to the completion panel through real drags
// and taps: the plank and the popup it brings, the four hammer strokes with their nail pictures
// and the chain of steps after the last one, the paint pot, and the four spots.
#include <algorithm>
#include <cmath>

#include "engine/motion/Tween.h"
#include "levels/Repairing.h"
#include "screens/levels/LevelPlay.h"

using namespace kit;
using namespace levels;

namespace {

// Half a second in frames: the stroke time and the delays of the nailing chain are counted in it.
constexpr int64_t kHalfSecond = 30;

class Doghouse : public tbtest::LevelPlay {
  protected:
    void SetUp() override {
        open("doghouseRepairing", "LEVEL1");
        g.step();
    }

    Repairing& level() const { return g.find("level1").getComponent<Repairing>(); }
    // Which of the seven nail pictures show, item 0 first: "1000100" at the start.
    std::string nails() const {
        std::string shown;
        for (const auto& n : level().nailSprites) shown += n->activeSelf() ? '1' : '0';
        return shown;
    }
    static bool same(tb::Vec3 a, tb::Vec3 b) {
        return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f;
    }
    bool burstShown() const { return LevelPlay::burstShown("burst_star"); }

    // From the opening to the hammer waiting in the popup; returns the plank's contact frame.
    int64_t toHammer() {
        EXPECT_TRUE(g.play("wait 4\ndrag plank to hutplank"));
        const int64_t placed = g.lastFrame("contact", "plank hutplank");
        EXPECT_GE(placed, 0) << "the plank never touched the gap";
        stepTo(placed + 300);
        return placed;
    }
    // One tap on the hammer; returns the frame of its click.
    int64_t strike() {
        EXPECT_TRUE(g.play("tap hammer"));
        return g.lastFrame("click", "hammer");
    }
    // Four strokes, half a second apart as the button allows; returns the fourth click's frame.
    int64_t nailAll() {
        EXPECT_TRUE(
            g.play("tap hammer\nwait 0.5\ntap hammer\nwait 0.5\ntap hammer\nwait 0.5\ntap hammer"));
        return g.lastFrame("click", "hammer");
    }
    // Plays on until the paint pot has come to rest.
    void toPainting() {
        toHammer();
        stepTo(nailAll() + 228);
    }
};

TEST_F(Doghouse, TheRulesNamesAloneMendTheHouseAndTheDoneCardComesTwoSecondsAfterTheLastSpot) {
    ASSERT_TRUE(
        g.play("wait 4\n"
               "drag plank to hutplank\n"
               "expect cue PlayGoodJobSound\n"
               "wait 5\n"
               "tap hammer\nwait 0.5\ntap hammer\nwait 0.5\ntap hammer\nwait 0.5\ntap hammer\n"
               "expect cue PlayHammerSound\n"
               "wait 4\n"
               "expect active NailPlaced\nexpect inactive popUP\n"
               "drag brush to 1\ndrag brush to 2\ndrag brush to 3\n"
               "expect inactive done\n"
               "drag brush to 4\n"
               "expect cue PlaydoneSound\n"));
    const int64_t last = g.lastFrame("contact", "brush 4");
    ASSERT_GE(last, 0);
    EXPECT_EQ(g.lastFrame("cue", "PlaydoneSound"), last);
    stepTo(last + 119);
    EXPECT_FALSE(g.active("done"));
    g.step();
    EXPECT_TRUE(g.active("done"));
    EXPECT_EQ(count("cue", "PlayHammerSound"), 4);
    EXPECT_EQ(level().hammerCounter, 4);
    EXPECT_EQ(nails(), "0011001");
    // The painting ends the level once: brushing over where the spots were does nothing more.
    ASSERT_TRUE(g.play("drag brush by -170 -57\ndrag brush by 170 57\nwait 3"));
    EXPECT_EQ(count("cue", "PlaydoneSound"), 1);
}

TEST_F(Doghouse, ThePlankFillsTheGapAndBringsThePopupAfterThreeSecondsAndTheHammerTwoLater) {
    ASSERT_FALSE(g.find("hutplank").getComponent<tb::Image>().enabled());
    ASSERT_TRUE(g.play("wait 4\ndrag plank to hutplank hold"));
    const int64_t placed = g.lastFrame("contact", "plank hutplank");
    ASSERT_GE(placed, 0);
    EXPECT_EQ(g.events("cue", placed), std::vector<std::string>{"PlayGoodJobSound"});
    EXPECT_TRUE(g.find("hutplank").getComponent<tb::Image>().enabled());
    EXPECT_FALSE(g.find("plank").getComponent<tb::Image>().enabled());
    ASSERT_TRUE(g.play("release"));
    // Put away, the plank can no longer be picked up: its picture is off.
    ASSERT_TRUE(g.play("drag plank by 0 120 hold"));
    EXPECT_EQ(g.find("plank").anchoredPosition(), (tb::Vec2{0, 85}));
    ASSERT_TRUE(g.play("release"));

    stepTo(placed + 179);
    EXPECT_FALSE(g.active("popUP"));
    g.step();
    EXPECT_TRUE(g.active("popUP"));
    EXPECT_FALSE(g.active("hammer"));
    stepTo(placed + 299);
    EXPECT_FALSE(g.active("hammer"));
    g.step();
    EXPECT_TRUE(g.active("hammer"));
    EXPECT_EQ(nails(), "1000100");
}

TEST_F(Doghouse, EachStrokeSwingsTheHammerAndChangesTheNailsHalfASecondLater) {
    toHammer();
    struct Stroke {
        const char* before;
        const char* after;
    };
    const Stroke strokes[] = {
        {"1000100", "0100100"},
        {"0100100", "0011100"},
        {"0011100", "0011010"},
        {"0011010", "0011001"},
    };
    tb::GameObject& hammer = g.find("hammer");
    for (size_t i = 0; i < std::size(strokes); ++i) {
        SCOPED_TRACE("stroke " + std::to_string(i + 1));
        const int64_t click = strike();
        EXPECT_EQ(g.events("cue", click), std::vector<std::string>{"PlayHammerSound"});
        EXPECT_EQ(level().hammerCounter, static_cast<int>(i + 1));
        EXPECT_FALSE(hammer.getComponent<tb::Button>().enabled());
        stepTo(click + 18);
        EXPECT_NEAR(hammer.worldEuler().z, 40, 1e-3);
        stepTo(click + kHalfSecond - 1);
        EXPECT_EQ(nails(), strokes[i].before);
        g.step();
        EXPECT_EQ(nails(), strokes[i].after);
        EXPECT_TRUE(hammer.getComponent<tb::Button>().enabled());
        EXPECT_EQ(hammer.worldEuler().z, 0);
    }
}

TEST_F(Doghouse, AfterTheSecondStrokeTheHammerMovesOnToTheSecondNail) {
    toHammer();
    const tb::Vec3 first = at("hammer");
    strike();
    g.step(kHalfSecond);
    const int64_t second = strike();
    stepTo(second + 59);
    EXPECT_FALSE(moving("hammer"));
    g.step();
    EXPECT_TRUE(moving("hammer"));
    EXPECT_TRUE(same(at("hammer"), first));
    g.step();
    EXPECT_FALSE(same(at("hammer"), first));
    stepTo(second + 107);
    EXPECT_FALSE(same(at("hammer"), at("hammerEndPoint")));
    g.step();
    EXPECT_TRUE(same(at("hammer"), at("hammerEndPoint")));
}

TEST_F(Doghouse, AfterTheFourthStrokeTheChainRunsOnItsTimeline) {
    toHammer();
    const int64_t fourth = nailAll();
    const tb::Vec3 paintStart = at("paint");

    stepTo(fourth + kHalfSecond - 1);
    EXPECT_FALSE(burstShown());
    g.step();
    EXPECT_EQ(nails(), "0011001");
    ASSERT_TRUE(burstShown());
    for (auto& r : g.h.world().roots()) {
        if (r->name() == "burst_star") {
            EXPECT_TRUE(same(r->worldPosition(), {0, 0, 0}));
        }
    }

    stepTo(fourth + 59);
    EXPECT_TRUE(same(at("hammer"), at("hammerEndPoint")));
    EXPECT_FALSE(moving("hammer"));
    g.step();
    EXPECT_TRUE(moving("hammer"));
    stepTo(fourth + 107);
    EXPECT_FALSE(same(at("hammer"), at("hammerEndPoint1")));
    g.step();
    EXPECT_TRUE(same(at("hammer"), at("hammerEndPoint1")));

    stepTo(fourth + 149);
    EXPECT_FALSE(g.active("NailPlaced"));
    EXPECT_TRUE(g.active("popUP"));
    g.step();
    EXPECT_TRUE(g.active("NailPlaced"));
    EXPECT_FALSE(g.active("popUP"));

    stepTo(fourth + 179);
    EXPECT_FALSE(moving("paint"));
    g.step();
    EXPECT_TRUE(moving("paint"));
    EXPECT_TRUE(same(at("paint"), paintStart));
    stepTo(fourth + 227);
    EXPECT_FALSE(same(at("paint"), at("paintEndPoint")));
    g.step();
    EXPECT_TRUE(same(at("paint"), at("paintEndPoint")));
}

TEST_F(Doghouse, AFifthClickOnTheHammerDoesNothing) {
    toHammer();
    const int64_t fourth = nailAll();
    stepTo(fourth + kHalfSecond + 2);
    const int64_t fifth = strike();
    ASSERT_GT(fifth, fourth) << "the fifth tap never reached the button";
    EXPECT_EQ(count("cue", "PlayHammerSound"), 4);
    EXPECT_EQ(level().hammerCounter, 4);
    g.step(kHalfSecond + 10);
    EXPECT_EQ(g.find("hammer").worldEuler().z, 0) << "a fifth stroke swung the hammer";
    EXPECT_EQ(nails(), "0011001");
}

// Two taps with a gap between the first one's release and the second: during the half second of
// a stroke the hammer's button is off, so a tap then is no stroke at all.
struct Gap {
    const char* seconds;
    int strokes;
};

void PrintTo(const Gap& gap, std::ostream* os) {
    *os << gap.seconds << " s";
}

class TapGap : public Doghouse, public ::testing::WithParamInterface<Gap> {};

TEST_P(TapGap, TapsCloserThanHalfASecondMakeOneStroke) {
    const Gap gap = GetParam();
    toHammer();
    ASSERT_TRUE(g.play(std::string("tap hammer\nwait ") + gap.seconds + "\ntap hammer\nwait 0.6"));
    EXPECT_EQ(count("cue", "PlayHammerSound"), gap.strokes);
    EXPECT_EQ(count("click", "hammer"), gap.strokes);
    EXPECT_EQ(level().hammerCounter, gap.strokes);
    EXPECT_EQ(nails(), gap.strokes == 1 ? "0100100" : "0011100");
}

INSTANTIATE_TEST_SUITE_P(Gaps, TapGap,
                         ::testing::Values(Gap{"0", 1}, Gap{"0.2", 1}, Gap{"0.45", 1},
                                           Gap{"0.5", 2}),
                         [](const auto& info) {
                             std::string name = std::string("gap_") + info.param.seconds;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

TEST_F(Doghouse, TheBrushIsOffTheCanvasUntilThePaintPotHasBroughtIt) {
    // Whether any of the object's rectangle lies on the 1024 x 768 canvas, where a finger can be.
    auto reachable = [&](const std::string& name) {
        const tb::GameObject& o = g.find(name);
        const tb::Vec2 c = o.canvasCentre();
        const tb::Vec3 s = o.worldScale();
        const float w = o.transform().size.x * std::abs(s.x) / 2,
                    h = o.transform().size.y * std::abs(s.y) / 2;
        return c.x + w > 0 && c.x - w < tb::kCanvasWidth && c.y + h > 0 &&
               c.y - h < tb::kCanvasHeight;
    };
    EXPECT_FALSE(reachable("brush"));
    toHammer();
    const int64_t fourth = nailAll();
    stepTo(fourth + 180);
    EXPECT_FALSE(reachable("brush"));
    stepTo(fourth + 228);
    EXPECT_TRUE(reachable("brush"));
    ASSERT_TRUE(g.play("drag brush to 1"));
    EXPECT_FALSE(g.active("1"));
}

TEST_F(Doghouse, LeavingDuringTheNailingMarksTheLevelAndDropsThePendingSteps) {
    toHammer();
    const int64_t fourth = nailAll();
    ASSERT_LT(g.frame(), fourth + kHalfSecond);
    ASSERT_TRUE(g.play("tap homeButton\nexpect screen SELECTION\nexpect pref doghouseRepairing 1"));
    const int64_t left = g.frame();
    ASSERT_TRUE(g.play("wait 4"));
    EXPECT_FALSE(burstShown()) << "the nail step of the fourth stroke ran after the level was gone";
    for (const std::string& e : g.eventsFrom(left + 1)) EXPECT_NE(e.rfind("cue ", 0), 0u) << e;
    EXPECT_EQ(g.h.world().findByName("hammer"), nullptr);
}

// Spots brushed in any order: the fourth one ends the level, three never do.
class SpotOrder : public Doghouse, public ::testing::WithParamInterface<const char*> {};

TEST_P(SpotOrder, TheFourthSpotEndsTheLevelAndThreeNeverDo) {
    toPainting();
    const std::string order = GetParam();
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(g.play(std::string("drag brush to ") + order[i]));
        EXPECT_FALSE(g.active(std::string(1, order[i])));
    }
    ASSERT_TRUE(g.play("wait 5"));
    EXPECT_FALSE(g.active("done"));
    EXPECT_EQ(count("cue", "PlaydoneSound"), 0);
    EXPECT_TRUE(g.active(std::string(1, order[3])));

    ASSERT_TRUE(g.play(std::string("drag brush to ") + order[3]));
    const int64_t last = g.lastFrame("contact", std::string("brush ") + order[3]);
    EXPECT_EQ(g.lastFrame("cue", "PlaydoneSound"), last);
    stepTo(last + 119);
    EXPECT_FALSE(g.active("done"));
    g.step();
    EXPECT_TRUE(g.active("done"));
}

INSTANTIATE_TEST_SUITE_P(AnyOrder, SpotOrder, ::testing::Values("1234", "4321", "2413", "3142"),
                         [](const auto& info) { return std::string("spots_") + info.param; });

}  // namespace
