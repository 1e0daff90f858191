// The main menu played through real taps: the character choice (key, cue, burst, buttons,
// advertisements, the wait before the selection screen), the back key and the store buttons.
#include "menus/MAINMENU.h"
#include "menus/StoreLinks.h"
#include "platform/links/Links.h"
#include "screens/frame_play.h"
#include "shell/SoundManager.h"

using tbtest::Game;

namespace {

const std::vector<std::string> kCharacters = {"John", "Jennifer", "Jenny", "Malica"};

std::vector<bool> buttonsEnabled(const Game& g) {
    std::vector<bool> out;
    for (const auto& name : kCharacters)
        out.push_back(g.find(name).getComponent<tb::Button>().enabled());
    return out;
}

const tb::GameObject* burst(const Game& g) {
    for (auto& root : g.h.world().roots())
        if (root->name() == "burst_character" && !root->destroyPending()) return root.get();
    return nullptr;
}

struct Choice {
    const char* name;
    const char* cue;
    float burstX;
    std::vector<bool> enabledAfter;  // John, Jennifer, Jenny, Malica
    size_t adsInClickFrame;
};

const Choice kChoices[] = {
    {"John", "PlayJohnSound", -3.8f, {true, false, false, false}, 1},
    {"Jennifer", "PlayJenniferSound", -1.5f, {false, true, false, false}, 2},
    {"Jenny", "PlayJennySound", 1.8f, {false, false, true, false}, 2},
    {"Malica", "PlayMalicaSound", 4.5f, {false, false, false, true}, 1},
};

class ChoosingACharacter : public ::testing::TestWithParam<Choice> {};

}  // namespace

TEST(MainMenu, FirstRunHasNoChosenCharacterAndNoMarks) {
    Game g;
    g.boot();
    for (const auto& key : kCharacters) {
        EXPECT_FALSE(g.h.prefs().has(key)) << key;
        EXPECT_EQ(g.h.prefs().getInt(key), 0) << key;
    }
    EXPECT_EQ(g.events("ad"), std::vector<std::string>{"fixed"});
    ASSERT_TRUE(g.toSelection("Jenny"));
    for (const char* key :
         {"cookingfun", "doghouseRepairing", "fridgeCleaning", "dinnerTime", "plantingTime",
          "roomCleaning", "dogFeeding", "toiletCleaning", "dishesCleanup"})
        EXPECT_FALSE(g.active(std::string(key) + "/1")) << key;
}

TEST_P(ChoosingACharacter, WritesItsKeyCuesBurstsQuietsTheOthersAndLeavesTwoSecondsLater) {
    const Choice& c = GetParam();
    Game g;
    g.boot();
    // An earlier run chose someone else: the new choice must clear that key.
    g.h.prefs().setInt(c.name == std::string("Malica") ? "John" : "Malica", 1);
    ASSERT_TRUE(g.play(std::string("tap ") + c.name));
    const int64_t click = g.frame();

    std::vector<std::string> writes;
    for (const auto& key : kCharacters) writes.push_back(key == c.name ? key + " 1" : key + " 0");
    auto written = g.events("pref", click);
    std::sort(written.begin(), written.end());
    std::sort(writes.begin(), writes.end());
    EXPECT_EQ(written, writes);
    for (const auto& key : kCharacters)
        EXPECT_EQ(g.h.prefs().getInt(key), key == c.name ? 1 : 0) << key;

    EXPECT_EQ(g.events("cue", click), std::vector<std::string>{c.cue});
    const tb::GameObject* b = burst(g);
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(b->worldPosition().x, c.burstX, 1e-4);
    EXPECT_NEAR(b->worldPosition().y, -2.5, 1e-4);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(buttonsEnabled(g), c.enabledAfter);
    EXPECT_FALSE(g.find("family").findComponent("Animator")->enabled());
    EXPECT_EQ(g.events("ad", click), std::vector<std::string>(c.adsInClickFrame, "fixed"));

    // Not a frame early: the wait is 2 s from the click.
    g.step(119);
    EXPECT_TRUE(g.play("expect screen MAINMENU"));
    g.step();
    EXPECT_TRUE(g.play("expect screen SELECTION"));
    EXPECT_EQ(g.lastFrame("screen", "SELECTION"), click + 120);
    EXPECT_EQ(g.events("music", click + 120), std::vector<std::string>{"volume 0.2"});
    EXPECT_FLOAT_EQ(SoundManager::instance().Background->volume(), 0.2f);
}

INSTANTIATE_TEST_SUITE_P(EachCharacter, ChoosingACharacter, ::testing::ValuesIn(kChoices),
                         [](const auto& info) { return std::string(info.param.name); });

// With the entry-1 button taken out of the list, each choice stops at the first button it cannot
// switch off: what is left enabled shows which one it tried first, and that nothing after it ran.
TEST(MainMenu, OtherButtonsGoQuietInTheTablesOrderAndAMissingOneStopsTheChoice) {
    struct Row {
        const char* name;
        std::vector<bool> enabledAfter;
        bool keyWritten;
    };
    const Row rows[] = {
        {"John", {true, true, true, true}, false},
        {"Jennifer", {false, true, false, false}, true},
        {"Jenny", {true, true, true, true}, false},
        {"Malica", {true, true, true, true}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Game g;
        g.boot();
        g.find("mainMenu").getComponent<MAINMENU>().character[1] = &g.find("background");
        ASSERT_TRUE(g.play(std::string("tap ") + row.name));
        EXPECT_EQ(buttonsEnabled(g), row.enabledAfter);
        EXPECT_EQ(g.h.prefs().getInt(row.name), row.keyWritten ? 1 : 0);
        ASSERT_TRUE(g.play("wait 2.1"));
        EXPECT_TRUE(g.play(row.keyWritten ? "expect screen SELECTION" : "expect screen MAINMENU"));
    }
}

TEST(MainMenu, BackKeyDoesNothingBeforeOrDuringTheWait) {
    Game g;
    g.boot();
    ASSERT_TRUE(
        g.play("back\nwait 0.5\nback\nexpect screen MAINMENU\ntap Jenny\nwait 1\nback\nwait 0.9\n"
               "expect screen MAINMENU\nback\nwait 0.2\nexpect screen SELECTION"));
    EXPECT_EQ(g.events("screen"), (std::vector<std::string>{"MAINMENU", "SELECTION"}));
    EXPECT_EQ(g.h.prefs().getInt("Jenny"), 1);
}

TEST(MainMenu, ASecondTapOnTheChosenCharacterRepeatsTheChoiceButLeavesOnce) {
    Game g;
    g.boot();
    ASSERT_TRUE(g.play("tap Malica\nwait 0.5\ntap Malica\nwait 2.1\nexpect screen SELECTION"));
    EXPECT_EQ(g.events("cue"), (std::vector<std::string>{"PlayMalicaSound", "PlayMalicaSound"}));
    EXPECT_EQ(g.events("screen"), (std::vector<std::string>{"MAINMENU", "SELECTION"}));
}

// What lies behind the gate is played in menus_gate_test.cpp; here, that the buttons do nothing
// else to the menu.
TEST(MainMenu, StoreButtonsPutUpTheGateAndChangeNothingElse) {
    for (const char* button : {"rateButton", "morefunButton"}) {
        SCOPED_TRACE(button);
        Game g;
        g.boot();
        const int64_t before = g.frame() + 1;
        ASSERT_TRUE(g.play(std::string("tap ") + button + "\nwait 2.5"));
        EXPECT_EQ(g.eventsFrom(before), (std::vector<std::string>{std::string("click ") + button}));
        EXPECT_TRUE(g.play("expect screen MAINMENU\nexpect active parentGate"));
        EXPECT_EQ(buttonsEnabled(g), (std::vector<bool>{true, true, true, true}));
    }
}

TEST(MainMenu, StoreAddressesUseTheHostSetting) {
    ASSERT_TRUE(tb::setStoreHost("store.example.test:8443"));
    EXPECT_EQ(storeAddress(kDeveloperPagePath, kDeveloperPageQuery),
              "https://store.example.test:8443/store/apps/developer?id=Pomberly");
    tb::useBuiltInStoreHost();
    if (!*tb::kBuiltInStoreHost) {
        EXPECT_EQ(storeAddress(kAppPagePath, kAppPageQuery), "") << "no store, no address";
    }
}
