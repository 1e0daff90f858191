// The parents' corner played through real taps, from the main menu's grown-ups' door and its gate:
// the sound switches (kept in the save, in force at once and on the next start), starting the
// progress afresh only after the second "yes", the version, and the ways back to the menu.
#include "menus/ParentalGate.h"
#include "menus/ParentsCorner.h"
#include "menus/SelectionScript.h"
#include "screens/frame_play.h"
#include "screens/levels/LevelPlay.h"
#include "shell/GameVersion.h"
#include "shell/SoundManager.h"

using namespace menus;

using tbtest::Game;
using tbtest::TempDir;

namespace {

// From the main menu through the gate into the corner.
::testing::AssertionResult openCorner(Game& g) {
    if (auto r = g.play("tap parentsButton"); !r) return r;
    ParentalGate* gate = nullptr;
    g.h.world().forEachObject([&](tb::GameObject& o) {
        if (auto* c = o.findComponent<ParentalGate>(); c && !o.destroyPending()) gate = c;
    });
    if (!gate) return ::testing::AssertionFailure() << "no gate in front of the corner";
    std::string taps;
    for (int d : gate->asked()) taps += "tap digit" + std::to_string(d) + "\n";
    return g.play(taps + "expect screen PARENTS");
}

// How loud the music is heard now (its own volume, or none while switched off).
float heardMusic(const Game& g) {
    for (const auto& v : g.h.session().recordedAudio()->voices)
        if (v.clip == "sound/music.ogg" && v.playing) return v.volume;
    ADD_FAILURE() << "the music is not playing";
    return -1;
}

// The clips a cue of each kind sounded just now (the recorder's one-shots after `from`).
std::vector<std::string> oneShotsSince(const Game& g, size_t from) {
    std::vector<std::string> out;
    const auto& plays = g.h.session().recordedAudio()->plays;
    for (size_t i = from; i < plays.size(); ++i)
        if (plays[i].oneShot) out.push_back(plays[i].clip);
    return out;
}

// A spoken cue and an effect, and which of them sound.
std::vector<std::string> voiceAndEffect(Game& g) {
    const size_t from = g.h.session().recordedAudio()->plays.size();
    shell::SoundManager::instance().PlayJohnSound();
    shell::SoundManager::instance().PlaylevelClickSound();
    return oneShotsSince(g, from);
}

const std::vector<std::string> kBoth = {"sound/john.ogg", "sound/levelClick.ogg"};

}  // namespace

TEST(ParentsCorner, EachSwitchTurnsItsSoundOffAndOnAndIsKeptInTheSave) {
    struct Row {
        const char* button;
        const char* key;
        float musicOff;                     // the music heard while this one is off
        std::vector<std::string> soundOff;  // what a voice line and an effect sound while off
    };
    const Row rows[] = {
        {"musicSwitch", "settings.musicOff", 0, kBoth},
        {"soundsSwitch", "settings.soundsOff", 0.6f, {"sound/john.ogg"}},
        {"voiceSwitch", "settings.voiceOff", 0.6f, {"sound/levelClick.ogg"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        Game g;
        g.boot();
        ASSERT_TRUE(openCorner(g));
        const std::string on = std::string(row.button) + "/0", off = std::string(row.button) + "/1";
        EXPECT_TRUE(g.play("expect active " + on + "\nexpect inactive " + off));
        ASSERT_TRUE(g.play(std::string("tap ") + row.button));
        EXPECT_TRUE(g.play(std::string("expect pref ") + row.key + " 1\nexpect inactive " + on +
                           "\nexpect active " + off));
        EXPECT_FLOAT_EQ(heardMusic(g), row.musicOff);
        EXPECT_EQ(voiceAndEffect(g), row.soundOff);

        ASSERT_TRUE(g.play(std::string("tap ") + row.button));
        EXPECT_TRUE(g.play(std::string("expect pref ") + row.key + " 0\nexpect active " + on));
        EXPECT_FLOAT_EQ(heardMusic(g), 0.6f);
        EXPECT_EQ(voiceAndEffect(g), kBoth);
        // Nothing but the switch was written.
        for (const std::string& write : g.events("pref")) EXPECT_EQ(write.rfind(row.key, 0), 0u);
    }
}

TEST(ParentsCorner, MusicAndVoiceSwitchedOffStayOffAfterARestart) {
    TempDir dir;
    {
        Game g(dir / "prefs.json");
        g.boot();
        ASSERT_TRUE(openCorner(g));
        ASSERT_TRUE(g.play("tap musicSwitch\ntap voiceSwitch"));
    }
    Game g(dir / "prefs.json");
    g.boot();
    // Never heard, not even in the first frame: the music starts switched off.
    const auto& voices = g.h.session().recordedAudio()->voices;
    ASSERT_FALSE(voices.empty());
    EXPECT_EQ(voices.front().clip, "sound/music.ogg");
    EXPECT_FLOAT_EQ(voices.front().volume, 0);
    EXPECT_EQ(voiceAndEffect(g), std::vector<std::string>{"sound/levelClick.ogg"});
    // Leaving the menu lowers the music, which stays unheard until a grown-up turns it on.
    ASSERT_TRUE(g.toSelection("Jenny"));
    EXPECT_FLOAT_EQ(heardMusic(g), 0);
    ASSERT_TRUE(g.play("back\nwait 0.1"));
    ASSERT_TRUE(openCorner(g));
    EXPECT_TRUE(
        g.play("expect active musicSwitch/1\nexpect active voiceSwitch/1\n"
               "expect active soundsSwitch/0\ntap musicSwitch"));
    EXPECT_FLOAT_EQ(heardMusic(g), 0.2f);
}

TEST(ParentsCorner, StartingAfreshForgetsTheProgressOnlyAfterTheSecondYes) {
    Game g;
    g.boot();
    tb::PrefStore& prefs = g.h.prefs();
    for (const char* key : progressKeys()) prefs.setInt(key, 1);
    prefs.setInt("settings.soundsOff", 1);
    auto progressKept = [&] {
        for (const char* key : progressKeys())
            if (prefs.getInt(key) != 1) return false;
        return true;
    };
    ASSERT_TRUE(openCorner(g));
    EXPECT_FALSE(g.play("tap confirmAfreshButton"))
        << "the second yes is not there before the first";

    ASSERT_TRUE(g.play("tap startAfreshButton\nexpect active confirm"));
    EXPECT_TRUE(progressKept());
    ASSERT_TRUE(g.play("tap keepProgressButton\nexpect inactive confirm"));
    EXPECT_TRUE(progressKept());
    // A double tap on "Start afresh" lands its second tap on "Keep them".
    ASSERT_TRUE(g.play("tap startAfreshButton\ntap startAfreshButton\nexpect inactive confirm"));
    EXPECT_TRUE(progressKept());

    const int64_t before = g.frame() + 1;
    ASSERT_TRUE(
        g.play("tap startAfreshButton\ntap confirmAfreshButton\n"
               "expect inactive confirm\nexpect active afreshNote"));
    for (const char* key : progressKeys()) EXPECT_EQ(prefs.getInt(key), 0) << key;
    EXPECT_EQ(prefs.getInt("settings.soundsOff"), 1) << "the grown-ups' switches stay as they are";
    std::vector<std::string> writes;
    for (const auto& e : g.eventsFrom(before))
        if (e.rfind("pref ", 0) == 0) writes.push_back(e);
    EXPECT_EQ(writes.size(), progressKeys().size());

    // Back on the menu nobody is chosen and no level is marked.
    ASSERT_TRUE(g.play("tap homeButton\nexpect screen MAINMENU\ntap Malica\nwait 2.1"));
    for (const char* key : kCompletionKeys) EXPECT_FALSE(g.active(std::string(key) + "/1")) << key;
}

TEST(ParentsCorner, ShowsTheVersionAndLeadsBackToAFreshMainMenu) {
    for (const char* way : {"tap homeButton", "back"}) {
        SCOPED_TRACE(way);
        Game g;
        g.boot();
        ASSERT_TRUE(openCorner(g));
        EXPECT_EQ(g.find("version").getComponent<tb::Text>().text,
                  std::string("Version ") + shell::gameVersion());
        ASSERT_TRUE(g.play(std::string(way) + "\nwait 0.1\nexpect screen MAINMENU"));
        EXPECT_EQ(g.events("screen"),
                  (std::vector<std::string>{"MAINMENU", "PARENTS", "MAINMENU"}));
        EXPECT_EQ(g.events("ad"), (std::vector<std::string>{"fixed", "fixed"}));
        EXPECT_TRUE(g.play("back\nwait 0.1\nexpect screen MAINMENU")) << "and no further";
    }
}

TEST(ParentsCorner, TheHomeButtonStandsClearOfTheCardAndEverythingElseIsOnItsFace) {
    Game g;
    g.boot();
    ASSERT_TRUE(openCorner(g));
    const tbtest::CanvasBox card = tbtest::boxOf(g.find("card"));
    const tbtest::CanvasBox home = tbtest::boxOf(g.find("homeButton"));
    EXPECT_FALSE(home.overlaps(card)) << "the home button sits on the card's frame";
    EXPECT_TRUE(home.within({0, 0, tb::kCanvasWidth, tb::kCanvasHeight}));
    // The card's wooden frame is 26 px wide; what it holds stays within the card and clear of
    // its sides (the text boxes of the title and the version reach over the top and the bottom
    // of the frame with their empty margins only).
    constexpr float kFrame = 26;
    const tbtest::CanvasBox face = {card.left + kFrame, card.top, card.right - kFrame, card.bottom};
    for (const char* o : {"title", "musicRow/0", "musicSwitch", "voiceRow/0", "voiceSwitch",
                          "startAfreshButton", "afreshNote", "version"}) {
        EXPECT_TRUE(tbtest::boxOf(g.find(o)).within(face)) << o;
    }
}
