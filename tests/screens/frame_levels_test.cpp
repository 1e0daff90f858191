// The level frame of all nine levels, reached and left through real taps: the opening routine
// (help cue at 1 s, the level's unlock step at 4 s), the dog level's interstitial, the home
// step's order, the chosen character's figure, the completion routine and the class-wide lookup.
#include <functional>

#include "levels/LevelController.h"
#include "levels/Repairing.h"
#include "levels/RoomCleaning.h"
#include "levels/dishCleaning.h"
#include "levels/dogCleaning.h"
#include "levels/fridgeCleaning.h"
#include "levels/plantingTime.h"
#include "screens/frame_play.h"

using namespace kit;
using namespace levels;

using tbtest::Game;

namespace {

bool animatorOn(const Game& g, const std::string& name) {
    return g.find(name).findComponent("Animator")->enabled();
}

struct Level {
    const char* button;  // the selection button, which is also the completion key
    const char* screen;
    const char* script;
    bool adAtStart;
    // Whether the level's unlock step has happened, read from the scene.
    std::function<bool(const Game&)> unlocked;
    // The cue the unlock step plays besides the help cue, if any.
    const char* unlockCue;
    // The class-wide lookup, for the six levels that have one.
    std::function<tb::Component*()> instance;
};

template <class T>
std::function<tb::Component*()> lookup() {
    return [] { return static_cast<tb::Component*>(&T::instance()); };
}

const Level kLevelTable[] = {
    {"cookingfun", "LEVEL0", "cookingTime", false,
     [](const Game& g) { return animatorOn(g, "flour") && animatorOn(g, "waterJug"); }, nullptr,
     nullptr},
    {"doghouseRepairing", "LEVEL1", "Repairing", false,
     [](const Game& g) { return animatorOn(g, "wood"); }, nullptr, lookup<Repairing>()},
    {"fridgeCleaning", "LEVEL2", "fridgeCleaning", false,
     [](const Game& g) {
         return g.find("closedoor").getComponent<tb::Button>().enabled() && g.active("pointer");
     },
     nullptr, lookup<fridgeCleaning>()},
    {"dinnerTime", "LEVEL3", "dinnerTime", false, [](const Game& g) { return !g.active("Lock"); },
     "PlayOrderSound", nullptr},
    {"plantingTime", "LEVEL4", "plantingTime", false,
     [](const Game& g) { return animatorOn(g, "broomshovel"); }, nullptr, lookup<plantingTime>()},
    {"roomCleaning", "LEVEL5", "RoomCleaning", false,
     [](const Game& g) { return !g.active("Lock"); }, nullptr, lookup<RoomCleaning>()},
    {"dogFeeding", "LEVEL6", "dogCleaning", true, [](const Game& g) { return !g.active("Lock"); },
     nullptr, lookup<dogCleaning>()},
    {"toiletCleaning", "LEVEL7", "toiletCleaning", false,
     [](const Game& g) { return !g.active("Lock") && g.active("pointer"); }, nullptr, nullptr},
    // The lid comes at 4 s; the hint a second later is checked on its own below.
    {"dishesCleanup", "LEVEL8", "dishCleaning", false,
     [](const Game& g) { return g.active("Lid"); }, nullptr, lookup<dishCleaning>()},
};

class LevelFrame : public ::testing::TestWithParam<Level> {
  protected:
    // Opens the level from the selection screen and returns the frame its script started in: the
    // screen is made by the selection's routine, so its components start in the next frame.
    int64_t open(Game& g, const Level& l) {
        g.boot();
        EXPECT_TRUE(g.toSelection("Jennifer"));
        EXPECT_TRUE(g.play(std::string("tap ") + l.button));
        g.step(120);
        EXPECT_TRUE(g.play(std::string("expect screen ") + l.screen));
        const int64_t made = g.lastFrame("screen", l.screen);
        g.step();
        return made + 1;
    }
};

}  // namespace

TEST_P(LevelFrame, OpensCuesHelpUnlocksAtFourSecondsAndGoesHomeMarkingItsKey) {
    const Level& l = GetParam();
    Game g;
    const int64_t start = open(g, l);
    EXPECT_NE(
        g.find(std::string("level") + std::string(l.screen).substr(5)).findComponent(l.script),
        nullptr);
    EXPECT_EQ(levelInfo(*shell::gameSceneFromName(l.screen)).completionKey, std::string(l.button));

    EXPECT_EQ(g.events("ad", start),
              l.adAtStart ? std::vector<std::string>{"fixed"} : std::vector<std::string>{});
    g.step(59);
    EXPECT_EQ(g.lastFrame("cue", "PlayhelpSound"), -1);
    g.step();
    EXPECT_EQ(g.lastFrame("cue", "PlayhelpSound"), start + 60);
    g.step(179);
    EXPECT_FALSE(l.unlocked(g)) << "unlocked before 4 s";
    g.step();
    EXPECT_TRUE(l.unlocked(g)) << "not unlocked at 4 s";
    std::vector<std::string> cues = {"cue PlayhelpSound"};
    if (l.unlockCue) cues.push_back(std::string("cue ") + l.unlockCue);
    std::vector<std::string> played;
    for (const auto& e : g.eventsFrom(start))
        if (e.rfind("cue ", 0) == 0) played.push_back(e);
    EXPECT_EQ(played, cues);
    if (l.unlockCue) {
        EXPECT_EQ(g.lastFrame("cue", l.unlockCue), start + 240);
    }

    // The chosen character watches; the completion panel waits.
    EXPECT_TRUE(g.active("Jennifer"));
    EXPECT_FALSE(g.active("John"));
    EXPECT_FALSE(g.active("done"));

    const int64_t before = g.frame() + 1;
    ASSERT_TRUE(g.play("tap homeButton"));
    EXPECT_EQ(
        g.eventsFrom(before),
        (std::vector<std::string>{"click homeButton", "screen SELECTION",
                                  std::string("pref ") + l.button + " 1", "ad chain", "ad fixed"}));
    EXPECT_TRUE(g.play(std::string("expect screen SELECTION\nexpect active ") + l.button + "/1"));
}

TEST_P(LevelFrame, HomeRightAwayMarksTheLevelAndTheOpeningRoutineNeverUnlocks) {
    const Level& l = GetParam();
    Game g;
    open(g, l);
    ASSERT_TRUE(g.play(std::string("tap homeButton\nexpect pref ") + l.button +
                       " 1\nwait 5\nexpect screen SELECTION"));
    EXPECT_EQ(g.lastFrame("cue", "PlayhelpSound"), -1);
    if (l.unlockCue) {
        EXPECT_EQ(g.lastFrame("cue", l.unlockCue), -1);
    }
}

namespace {

// The six levels whose draggable tools reach the script through its class.
class ClassWideLookup : public LevelFrame {};

std::vector<Level> levelsWithInstance() {
    std::vector<Level> out;
    for (const Level& l : kLevelTable)
        if (l.instance) out.push_back(l);
    return out;
}

}  // namespace

TEST_P(ClassWideLookup, FindsTheScriptOfTheCurrentVisit) {
    const Level& l = GetParam();
    Game g;
    open(g, l);
    const tb::Ref<tb::Component> first(l.instance());
    const std::string screen = std::string("level") + std::string(l.screen).substr(5);
    EXPECT_EQ(&first->gameObject(), &g.find(screen));
    EXPECT_TRUE(first->gameObject().persistent());
    ASSERT_TRUE(g.play(std::string("back\ntap ") + l.button + "\nwait 2.1"));
    EXPECT_FALSE(first) << "the first visit's script is gone with its screen";
    tb::Component* second = l.instance();
    EXPECT_EQ(&second->gameObject(), &g.find(screen));
}

INSTANTIATE_TEST_SUITE_P(EachLevel, LevelFrame, ::testing::ValuesIn(kLevelTable),
                         [](const auto& info) { return std::string(info.param.script); });
INSTANTIATE_TEST_SUITE_P(SixLevels, ClassWideLookup, ::testing::ValuesIn(levelsWithInstance()),
                         [](const auto& info) { return std::string(info.param.script); });

TEST(LevelFrame, TheDishLevelShowsItsLidAtFourSecondsAndItsHintAtFive) {
    Game g;
    g.boot();
    ASSERT_TRUE(g.toSelection());
    ASSERT_TRUE(g.toLevel("dishesCleanup"));
    const int64_t start = g.lastFrame("screen", "LEVEL8") + 1;
    auto at = [&](int64_t frame) { g.step(static_cast<int>(frame - g.frame())); };
    at(start + 239);
    EXPECT_FALSE(g.active("Lid"));
    at(start + 240);
    EXPECT_TRUE(g.active("Lid"));
    EXPECT_FALSE(g.active("pointer"));
    at(start + 299);
    EXPECT_FALSE(g.active("pointer"));
    at(start + 300);
    EXPECT_TRUE(g.active("pointer"));
}

TEST(LevelFrame, TheFigureShownIsTheLastCharacterKeyOfOne) {
    struct Row {
        std::vector<std::pair<const char*, int32_t>> keys;
        const char* shown;  // nullptr: none, the figures keep the screen's own state
    };
    const Row rows[] = {
        {{{"John", 1}}, "John"},
        {{{"John", 1}, {"Jenny", 1}}, "Jenny"},
        {{{"Jennifer", 1}, {"Malica", 1}}, "Malica"},
        {{{"John", 1}, {"Jennifer", 1}, {"Jenny", 1}, {"Malica", 1}}, "Malica"},
        {{{"John", 1}, {"Jenny", 2}}, "John"},
        {{{"Jennifer", -1}, {"Malica", 7}}, nullptr},
        {{}, nullptr},
    };
    for (const Row& row : rows) {
        Game g;
        g.boot();
        ASSERT_TRUE(g.toSelection());
        // As if the preference file had been edited by hand before the level opened.
        for (const char* key : kCharacterKeys) g.h.prefs().setInt(key, 0);
        std::string label;
        for (const auto& [key, value] : row.keys) {
            g.h.prefs().setInt(key, value);
            label += std::string(key) + "=" + std::to_string(value) + " ";
        }
        SCOPED_TRACE(label);
        ASSERT_TRUE(g.toLevel("toiletCleaning"));
        for (const char* key : kCharacterKeys)
            EXPECT_EQ(g.active(key), row.shown && std::string(key) == row.shown) << key;
    }
}

TEST(LevelFrame, TheFigureFollowsAKeyChangedWhileTheLevelRuns) {
    Game g;
    g.boot();
    ASSERT_TRUE(g.toSelection("John"));
    ASSERT_TRUE(g.toLevel("plantingTime"));
    EXPECT_TRUE(g.active("John"));
    g.h.prefs().setInt("John", 0);
    g.h.prefs().setInt("Malica", 1);
    g.step();
    EXPECT_TRUE(g.active("Malica"));
    EXPECT_FALSE(g.active("John"));
}

TEST(LevelFrame, RoomIsCompleteTwoSecondsAfterTheDustIsGone) {
    Game g;
    g.boot();
    ASSERT_TRUE(g.toSelection());
    ASSERT_TRUE(g.toLevel("roomCleaning"));
    g.step(300);
    EXPECT_FALSE(g.active("done"));
    g.find("dust").setActive(false);
    const int64_t gone = g.frame() + 1;  // the next frame's update sees it
    g.step(120);
    EXPECT_FALSE(g.active("done"));
    g.step();
    EXPECT_TRUE(g.active("done"));
    EXPECT_EQ(g.frame(), gone + 120);
    g.step(200);
    EXPECT_TRUE(g.active("done"));
}

TEST(LevelFrame, LevelParticleBurstsAtTheCentreAtTheSceneRoot) {
    for (const char* key : {"roomCleaning", "dogFeeding"}) {
        SCOPED_TRACE(key);
        Game g;
        g.boot();
        ASSERT_TRUE(g.toSelection());
        ASSERT_TRUE(g.toLevel(key));
        tb::GameObject& screen = g.find(std::string(key) == "roomCleaning" ? "level5" : "level6");
        ASSERT_TRUE(screen.sendMessage("levelParticle"));
        const tb::GameObject& burst = *g.h.world().roots().back();
        EXPECT_EQ(burst.name(), "burst_star");
        EXPECT_EQ(burst.worldPosition(), (tb::Vec3{0, 0, 0}));
        // It outlives the screen and then removes itself.
        ASSERT_TRUE(g.play("tap homeButton"));
        EXPECT_NE(g.h.world().findByName("burst_star"), nullptr);
        g.step(180);
        EXPECT_EQ(g.h.world().findByName("burst_star"), nullptr);
    }
}

TEST(LevelFrame, CompleteShowsThePanelTwoSecondsAfterEachStart) {
    Game g;
    g.boot();
    ASSERT_TRUE(g.toSelection());
    ASSERT_TRUE(g.toLevel("dinnerTime"));
    tb::GameObject& screen = g.find("level3");
    ASSERT_TRUE(screen.sendMessage("complete"));
    g.step(119);
    EXPECT_FALSE(g.active("done"));
    g.step();
    EXPECT_TRUE(g.active("done"));
}
