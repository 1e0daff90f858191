// The garden bed played the way a small child plays it: drops in the wrong place, flicks too
// quick to see, taps on everything, a tool grabbed while it is still arriving, the home button at
// any moment, and the level opened a second time. Nothing may stall, and nothing may change that
// the rules do not change.
#include <sstream>

#include "levels/plantingTime.h"
#include "screens/levels/PlantingGarden.h"

using namespace kit;
using namespace levels;

using tbtest::Garden;
using tbtest::kOneSecond;
using tbtest::kTwoSeconds;

namespace {

constexpr const char* kTools[] = {"broom", "shovell", "plantSeed", "shower"};

class Child : public Garden {
  protected:
    // Everything the rules can change, in one line; the sprays animate on their own.
    std::string state() const { return tbtest::sceneState(find("level4"), {"particle"}); }
    // The tools a finger can reach now.
    std::string reachable() const {
        std::string out;
        for (const char* t : kTools)
            if (onCanvas(t)) out += std::string(out.empty() ? "" : " ") + t;
        return out;
    }
    // Every shown picture on the screen but the home button, by its script name.
    std::vector<std::string> pictures() const {
        std::vector<std::string> out;
        std::function<void(const tb::GameObject&)> walk = [&](const tb::GameObject& o) {
            if (!o.activeSelf()) return;
            if (o.findComponent<tb::Image>() && o.name() != "homeButton" && o.name() != "particle")
                out.push_back(o.name());
            for (auto& c : o.children()) walk(*c);
        };
        walk(find("level4"));
        return out;
    }
};

// The tool whose turn it is at each stage, and how the level gets there.
struct Stage {
    const char* name;
    const char* tool;
    const char* target;
};

const Stage kStages[] = {
    {"broom", "broom", "dirt"},
    {"shovel", "shovell", "hole"},
    {"seed", "plantSeed", "hole"},
    {"can", "shower", "hole"},
};

class AtEachStage : public Child, public ::testing::WithParamInterface<Stage> {
  protected:
    void playTo(const Stage& s) {
        if (std::string(s.tool) == "broom")
            stepTo(start + 300);
        else
            bring(s.tool);
    }
};

}  // namespace

TEST_P(AtEachStage, OnlyTheToolWhoseTurnItIsCanBeReached) {
    const Stage s = GetParam();
    playTo(s);
    EXPECT_EQ(reachable(), s.tool);
}

TEST_P(AtEachStage, WrongDropsPutTheToolBackAndChangeNothing) {
    const Stage s = GetParam();
    playTo(s);
    const std::string before = state();
    const tb::Vec3 rest = at(s.tool);
    const int64_t from = g.frame();
    // Up into the sky, onto the home button (a drag never clicks), a little way along the
    // fence, and round over the top onto the chosen figure.
    for (const char* drop : {" by -200 -300", " to homeButton", " by -40 20"}) {
        SCOPED_TRACE(drop);
        ASSERT_TRUE(g.play(std::string("drag ") + s.tool + drop));
        EXPECT_EQ(at(s.tool), rest);
        EXPECT_EQ(scale(s.tool).x, 1);
    }
    const tb::Vec2 figure = find("John").canvasCentre();
    dragAlong(s.tool, {{find(s.tool).canvasCentre().x, 150}, {figure.x, 150}, figure});
    EXPECT_EQ(at(s.tool), rest);
    g.step(3 * kTwoSeconds);
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(g.eventsFrom(from).empty()) << g.eventsFrom(from).front();
    ASSERT_TRUE(g.play("expect screen LEVEL4"));
}

TEST_P(AtEachStage, TapsOnEverythingChangeNothing) {
    const Stage s = GetParam();
    playTo(s);
    const std::string before = state();
    const int64_t from = g.frame();
    for (const std::string& name : pictures()) ASSERT_TRUE(g.play("tap " + name)) << name;
    g.step(3 * kTwoSeconds);
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(g.eventsFrom(from).empty()) << g.eventsFrom(from).front();
}

TEST_P(AtEachStage, HomeLeavesMarkedAndWhatWasPendingNeverRuns) {
    const Stage s = GetParam();
    playTo(s);
    // The step of this stage, so its delayed call or routine is still to come when the child
    // leaves.
    ASSERT_GE(drop(s.tool, s.target), 0);
    const int more = std::string(s.tool) == "shovell" ? 5 : std::string(s.tool) == "shower" ? 3 : 0;
    for (int i = 0; i < more; ++i) {
        ASSERT_GE(drop(s.tool, s.target), 0);
    }
    ASSERT_TRUE(g.play("tap homeButton\nexpect screen SELECTION\nexpect pref plantingTime 1"));
    const int64_t left = g.frame();
    g.step(3 * kTwoSeconds);
    ASSERT_TRUE(g.play("expect screen SELECTION"));
    for (const std::string& e : g.eventsFrom(left + 1))
        EXPECT_EQ(e.rfind("cue ", 0), std::string::npos) << e;
    EXPECT_EQ(g.h.world().findByName("level4"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Garden, AtEachStage, ::testing::ValuesIn(kStages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Child, QuickFlicksStillDigTheWholeHoleAndGrowTheWholePlant) {
    stepTo(start + 240);
    flick("broom", "dirt");
    const int64_t swept = contact("broom", "dirt");
    ASSERT_GE(swept, 0) << "a flick is a drop too";
    stepTo(swept + kTwoSeconds + kOneSecond);
    // Six strokes three frames apart: their tweens overlap, and the last one asked for wins.
    for (int i = 0; i < 6; ++i) flick("shovell", "hole");
    EXPECT_EQ(tool("shovell").shovelCount, 6);
    EXPECT_EQ(count("contact", "shovell hole"), 6);
    const int64_t sixth = contact("shovell", "hole");
    g.step(3 * kOneSecond);
    EXPECT_EQ(scale("pit").x, 1);
    EXPECT_EQ(scale("heap").x, 3);
    EXPECT_FALSE(particles("spray").isEmitting());
    stepTo(sixth + kTwoSeconds + kOneSecond);
    EXPECT_FALSE(shown("shovell"));
    EXPECT_EQ(pops(), 2);

    flick("plantSeed", "hole");
    const int64_t dropped = contact("plantSeed", "hole");
    ASSERT_GE(dropped, 0);
    stepTo(dropped + kTwoSeconds + kOneSecond);
    for (int i = 0; i < 4; ++i) flick("shower", "hole");
    EXPECT_EQ(stages(), "0001");
    EXPECT_FALSE(particles("water").isEmitting());
    const int64_t fourth = contact("shower", "hole");
    stepTo(fourth + 2 * kTwoSeconds);
    EXPECT_TRUE(shown("done"));
}

TEST_F(Child, AToolGrabbedWhileItArrivesComesBackToItsStone) {
    const tb::Vec2 stone = find("broomshovel").canvasCentre();
    stepTo(start + 240);
    const int64_t swept = sweep();
    ASSERT_GE(swept, 0);
    stepTo(swept + kTwoSeconds + 6);
    ASSERT_GT(scale("shovell").x, 0) << "not popping up yet";
    ASSERT_LT(scale("shovell").x, 1.0f);
    // Held up and away until after the arrival is over, then let go in the sky.
    dragAlong("shovell", {{stone.x - 60, stone.y - 80},
                          {stone.x - 120, stone.y - 160},
                          {stone.x - 180, stone.y - 200},
                          {stone.x - 240, stone.y - 220},
                          {stone.x - 300, stone.y - 240}});
    ASSERT_GT(g.frame(), swept + kTwoSeconds + 36);
    g.step(kOneSecond);
    const tb::Vec2 rest = find("shovell").canvasCentre();
    EXPECT_NEAR(rest.x, stone.x, 0.01);
    EXPECT_NEAR(rest.y, stone.y + 5, 0.01);
    EXPECT_TRUE(onCanvas("shovell"));
    EXPECT_EQ(scale("shovell").x, 1);
    ASSERT_GE(stroke(), 0) << "the shovel still digs";
}

// A child who keeps pressing the shovel into the hole after the sixth stroke, or the can over it
// after the fourth watering, is still holding it when it goes: that drag never ends, so its
// drag-end row never stops the spray. The spray goes with its tool instead.
TEST_F(Child, ASprayStopsWithItsToolWhenTheChildIsStillHoldingIt) {
    toShovel();
    for (int i = 0; i < 5; ++i) ASSERT_GE(stroke(), 0);
    ASSERT_TRUE(g.play("drag shovell to hole hold"));
    const int64_t sixth = contact("shovell", "hole");
    stepTo(sixth + kTwoSeconds);
    EXPECT_FALSE(shown("shovell"));
    EXPECT_FALSE(shown("spray")) << "the earth would spray out of the hole for ever";
    ASSERT_TRUE(g.play("release"));
    stepTo(sixth + kTwoSeconds + kOneSecond);
    ASSERT_GE(plant(), 0) << "the seed can be taken after the held shovel has gone";

    stepTo(contact("plantSeed", "hole") + kTwoSeconds + kOneSecond);
    for (int i = 0; i < 3; ++i) ASSERT_GE(water(), 0);
    ASSERT_TRUE(g.play("drag shower to hole hold"));
    const int64_t fourth = contact("shower", "hole");
    EXPECT_TRUE(particles("water").isEmitting());
    stepTo(fourth + 2 * kTwoSeconds);
    EXPECT_TRUE(shown("done"));
    EXPECT_FALSE(shown("water"));
    ASSERT_TRUE(g.play("release\nwait 1\nexpect active done"));
}

TEST_F(Child, TheLevelOpenedAgainStartsFreshAndPlaysToTheEnd) {
    toCan();
    for (int i = 0; i < 4; ++i) water();
    g.step(2 * kTwoSeconds + 1);
    ASSERT_TRUE(shown("done"));
    ASSERT_TRUE(
        g.play("tap homeButton\nwait 0.1\ntap plantingTime\nwait 2.1\nexpect screen LEVEL4"));
    start = g.lastFrame("screen", "LEVEL4") + 1;
    g.step();
    EXPECT_FALSE(shown("done"));
    EXPECT_FALSE(imageOn("hole"));
    EXPECT_EQ(scale("pit").x, 0);
    EXPECT_EQ(stages(), "0000");
    EXPECT_TRUE(shown("dirt"));
    EXPECT_EQ(reachable(), "broom");
    EXPECT_EQ(tool("shower").showerCount, 0);
    // The sprays the rows reach through the class-wide instance are this visit's.
    EXPECT_EQ(&plantingTime::instance().gameObject(), &find("level4"));
    toCan();
    EXPECT_EQ(tool("shovell").shovelCount, 6);
    for (int i = 0; i < 4; ++i) water();
    g.step(2 * kTwoSeconds + 1);
    EXPECT_TRUE(shown("done"));
}
