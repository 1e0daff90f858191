// The selection screen played through real taps: each button opens its level after 2 s, the
// first of two taps wins, the back key cancels, and the completion marks follow the store.
#include "menus/SelectionScript.h"
#include "screens/frame_play.h"

using namespace menus;

using tbtest::Game;

namespace {

// Runs in step with kCompletionKeys: one index picks a level's button key and the screen it must
// open, so both lists have to keep the same order. Further down, dinnerTime opens LEVEL3 and
// roomCleaning opens LEVEL5.
const char* const kScreens[] = {"LEVEL0", "LEVEL1", "LEVEL2", "LEVEL3", "LEVEL4",
                                "LEVEL5", "LEVEL6", "LEVEL7", "LEVEL8"};

class LevelButton : public ::testing::TestWithParam<size_t> {};

}  // namespace

TEST(Selection, StartRequestsAnInterstitial) {
    Game g;
    g.boot();
    ASSERT_TRUE(g.toSelection());
    const int64_t shown = g.lastFrame("screen", "SELECTION");
    // One request comes from the main menu at boot, one from the tap on a character (John adds
    // one, Jennifer or Jenny would add two) and one from the selection screen itself: 1 + 1 + 1 =
    // 3.
    EXPECT_EQ(g.events("ad"), (std::vector<std::string>{"fixed", "fixed", "fixed"}));
    EXPECT_LE(g.lastFrame("ad", "fixed"), shown + 1);
}

TEST_P(LevelButton, OpensItsLevelTwoSecondsLaterWithItsHighlightShownMeanwhile) {
    const size_t entry = GetParam();
    const std::string key = kCompletionKeys[entry];
    Game g;
    g.boot();
    ASSERT_TRUE(g.toSelection());
    ASSERT_TRUE(g.play("tap " + key));
    const int64_t click = g.frame();
    EXPECT_EQ(g.events("cue", click), std::vector<std::string>{"PlaylevelClickSound"});
    EXPECT_TRUE(g.active(key + "/0"));
    for (const char* other : kCompletionKeys)
        if (other != key) {
            EXPECT_FALSE(g.active(std::string(other) + "/0")) << other;
        }
    // The wait is counted in frames: 2 s are 120 frames, so after 119 the selection screen must
    // still be up with its highlight, and the one further step below opens the level at click +
    // 120.
    g.step(119);
    EXPECT_TRUE(g.play("expect screen SELECTION\nexpect active " + key + "/0"));
    g.step();
    EXPECT_TRUE(g.play(std::string("expect screen ") + kScreens[entry]));
    EXPECT_EQ(g.lastFrame("screen", kScreens[entry]), click + 120);
}

// The upper bound of Range is exclusive, so this gives entries 0 to 8, one for each name in
// kScreens. The key itself becomes the test's name, which works because the keys are plain
// letters.
INSTANTIATE_TEST_SUITE_P(EachLevel, LevelButton, ::testing::Range<size_t>(0, 9),
                         [](const auto& info) { return std::string(kCompletionKeys[info.param]); });

TEST(Selection, TwoTapsHalfASecondApartOpenTheFirst) {
    Game g;
    g.boot();
    ASSERT_TRUE(g.toSelection());
    // Both highlights stay lit, but the first tap's wait decides. LEVEL5 is up about 2.1 s after
    // that tap (0.5 + 1.6); the last 0.6 s run past 2.5 s, when the second tap's own wait would
    // have ended.
    ASSERT_TRUE(
        g.play("tap roomCleaning\nwait 0.5\ntap cookingfun\nexpect active roomCleaning/0\n"
               "expect active cookingfun/0\nwait 1.6\nexpect screen LEVEL5\nwait 0.6"));
    EXPECT_EQ(g.events("cue"), (std::vector<std::string>{"PlayJohnSound", "PlaylevelClickSound",
                                                         "PlaylevelClickSound"}));
    // A late opening of the second level would add another entry here, even if it had been
    // replaced again since.
    EXPECT_EQ(g.events("screen"), (std::vector<std::string>{"MAINMENU", "SELECTION", "LEVEL5"}));
}

TEST(Selection, BackKeyDuringTheWaitReturnsToTheMenuAndNoLevelOpens) {
    Game g;
    g.boot();
    ASSERT_TRUE(g.toSelection());
    // The back key comes halfway through the 2 s wait, and the 3 s after it reach well beyond the
    // moment the level was due.
    ASSERT_TRUE(g.play(
        "tap dogFeeding\nwait 1\nback\nexpect screen MAINMENU\nwait 3\nexpect screen MAINMENU"));
    EXPECT_EQ(g.events("screen"), (std::vector<std::string>{"MAINMENU", "SELECTION", "MAINMENU"}));
    EXPECT_TRUE(g.play("expect active John"));
}

TEST(Selection, AMarkShowsOnlyForALevelLeftByItsHomeButton) {
    Game g;
    g.boot();
    ASSERT_TRUE(g.toSelection());
    // Left by the back key: no key, no mark.
    ASSERT_TRUE(g.toLevel("fridgeCleaning"));
    ASSERT_TRUE(g.play("back\nexpect screen SELECTION\nexpect inactive fridgeCleaning/1"));
    EXPECT_FALSE(g.h.prefs().has("fridgeCleaning"));
    // Left by home: the key is written after the screen was asked for, yet the new screen's first
    // frame (the one the tap ended in) already shows the mark.
    ASSERT_TRUE(g.toLevel("fridgeCleaning"));
    ASSERT_TRUE(g.play("tap homeButton"));
    EXPECT_EQ(g.lastFrame("screen", "SELECTION"), g.frame());
    EXPECT_TRUE(g.play("expect active fridgeCleaning/1\nexpect pref fridgeCleaning 1"));
    for (const char* other : kCompletionKeys) {
        if (std::string(other) != "fridgeCleaning") {
            EXPECT_FALSE(g.active(std::string(other) + "/1")) << other;
        }
    }
    // And on every later visit.
    ASSERT_TRUE(g.play(
        "back\nexpect screen MAINMENU\ntap Jennifer\nwait 2.1\nexpect active fridgeCleaning/1"));
}

TEST(Selection, OnlyAKeyOfExactlyOneShowsAMark) {
    const std::pair<int32_t, bool> rows[] = {
        {0, false}, {1, true}, {2, false}, {-1, false}, {100, false}};
    Game g;
    // The keys are set before boot, as if left by an earlier run, so the marks must come from the
    // stored values and not from a level played here.
    for (size_t i = 0; i < std::size(rows); ++i)
        g.h.prefs().setInt(kCompletionKeys[i], rows[i].first);
    g.boot();
    ASSERT_TRUE(g.toSelection());
    for (size_t i = 0; i < kCompletionKeys.size(); ++i) {
        // The five rows cover the first five keys. The size check comes first, so rows is not read
        // past its end, and the remaining keys, which were not written, must show no mark.
        const bool want = i < std::size(rows) && rows[i].second;
        EXPECT_EQ(g.active(std::string(kCompletionKeys[i]) + "/1"), want) << kCompletionKeys[i];
    }
    // A key that changes while the screen is up shows within the frame.
    g.h.prefs().setInt("dishesCleanup", 1);
    g.step();
    EXPECT_TRUE(g.active("dishesCleanup/1"));
}

TEST(Selection, ATappedLevelIsReadWhileTheChildWatchesTheHighlightNotWhenItAppears) {
    Game g;
    g.boot();
    // Taking a reference to a template does not read its file, which the first check of loaded()
    // confirms. Both references are kept so that the same two templates can be asked again as the
    // play goes on.
    const tb::Template& selection = g.h.session().templates().reference("scenes/selection.json");
    const tb::Template& dinner = g.h.session().templates().reference("scenes/level3.json");
    EXPECT_FALSE(selection.loaded());
    ASSERT_TRUE(g.play("tap John"));
    g.step();
    EXPECT_TRUE(selection.loaded()) << "read in the frame after the tap on a character";
    ASSERT_TRUE(g.play("wait 2.1\nexpect screen SELECTION"));
    // Reading the selection screen must not pull in the levels it leads to; a level is read once
    // its own button is tapped.
    EXPECT_FALSE(dinner.loaded());
    ASSERT_TRUE(g.play("tap dinnerTime"));
    g.step();
    EXPECT_TRUE(dinner.loaded()) << "two seconds before it is shown";
    EXPECT_TRUE(g.play("expect screen SELECTION\nwait 2\nexpect screen LEVEL3"));
}
