// The main menu played through real taps: the character choice (key, cue, burst, buttons,
// advertisements, the wait before the selection screen), the back key and the store buttons.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/save/PrefFile.h"
#include "menus/MAINMENU.h"
#include "menus/StoreLinks.h"
#include "platform/links/Links.h"
#include "screens/frame_play.h"
#include "shell/SoundManager.h"

using namespace menus;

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
    EXPECT_FLOAT_EQ(shell::SoundManager::instance().Background->volume(), 0.2f);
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

// What a choice asks of the storage: a single save that holds all four keys, so that another copy
// saving at the same moment meets the whole choice or none of it.
TEST(MainMenu, AChoiceIsSavedAsOneChange) {
    using Values = tb::PrefStorage::Values;
    struct Recording : tb::PrefStorage {
        std::vector<Values> saves;
        Values load() override { return {}; }
        std::optional<Values> save(const Values& changes, const Values& everything,
                                   std::chrono::milliseconds) override {
            saves.push_back(changes);
            Values all = everything;
            for (const auto& [key, value] : changes) all[key] = value;
            return all;
        }
        std::string problem() const override { return ""; }
    };
    auto storage = std::make_unique<Recording>();
    Recording& recorded = *storage;
    tb::PrefStore store(std::move(storage));
    Game g;
    g.boot();
    g.h.world().platform().prefs = &store;
    ASSERT_TRUE(g.play("tap Jenny"));
    EXPECT_EQ(recorded.saves,
              (std::vector<Values>{{{"Jennifer", 0}, {"Jenny", 1}, {"John", 0}, {"Malica", 0}}}));
}

// Copies of the game on one save (a launcher tapped twice, a second window beside a scripted run),
// each choosing a different character at the same moment, round after round: every round must
// end with exactly one character chosen, whichever it is. TB_RACE_ROUNDS=300 runs the long form.
TEST(MainMenu, CopiesChoosingAtTheSameMomentLeaveExactlyOneCharacterChosen) {
    tbtest::TempDir dir;
    const auto file = dir / "prefs.json";
    const char* asked = std::getenv("TB_RACE_ROUNDS");
    const int rounds = asked ? std::atoi(asked) : 40;
    constexpr size_t kCopies = 3;
    int done[2];
    ASSERT_EQ(pipe(done), 0);
    std::vector<std::pair<pid_t, int>> copies;  // each copy and the pipe that starts its round
    for (size_t c = 0; c < kCopies; ++c) {
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(go[1]);
            close(done[0]);
            // The copies before this one end at the parent's word alone.
            for (const auto& earlier : copies) close(earlier.second);
            Game g(file);
            g.boot();
            char byte = 0;
            while (read(go[0], &byte, 1) == 1) {
                bool ok = g.play("tap " + kCharacters[c]);
                // A save that met another copy's is made a moment later: the round ends with it.
                for (int i = 0; i < 400 && g.h.prefs().unsaved() > 0; ++i) {
                    usleep(5000);
                    g.step();
                }
                ok = ok && g.h.prefs().unsaved() == 0;
                // Back to a fresh main menu for the next round; neither writes a key.
                ok = ok && g.play("wait 2.1\nback\nwait 0.1\nexpect screen MAINMENU");
                if (write(done[1], ok ? "y" : "n", 1) != 1) break;
            }
            _exit(0);
        }
        close(go[0]);
        copies.emplace_back(pid, go[1]);
    }
    close(done[1]);
    int none = 0, several = 0;
    for (int round = 0; round < rounds; ++round) {
        for (const auto& copy : copies) ASSERT_EQ(write(copy.second, "g", 1), 1);
        for (size_t c = 0; c < kCopies; ++c) {
            char byte = 0;
            ASSERT_EQ(read(done[0], &byte, 1), 1) << "a copy stopped in round " << round;
            ASSERT_EQ(byte, 'y') << "round " << round;
        }
        const auto saved = tb::parseSavedValues(tbtest::slurp(file));
        ASSERT_FALSE(saved.broken) << *saved.broken;
        int chosen = 0;
        for (const auto& key : kCharacters) {
            const auto it = saved.values.find(key);
            chosen += it != saved.values.end() && it->second == 1;
        }
        none += chosen == 0;
        several += chosen > 1;
    }
    for (const auto& [pid, go] : copies) {
        close(go);
        waitpid(pid, nullptr, 0);
    }
    close(done[0]);
    EXPECT_EQ(none, 0) << "rounds of " << rounds << " that ended with no character chosen";
    EXPECT_EQ(several, 0) << "rounds of " << rounds << " that ended with two chosen";
    std::printf("%d of %d rounds ended with exactly one character chosen\n",
                rounds - none - several, rounds);
}
