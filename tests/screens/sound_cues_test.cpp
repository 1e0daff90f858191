// The cue player: one-shots that overlap, the music source, the singleton rule.
#include "shell/NavigationManager.h"
#include "shell/SoundManager.h"
#include "support/Harness.h"

using tbtest::Harness;

namespace {

// Each test boots the whole game, then checks cues against two separate records: the recorded
// audio, which holds what was really played, and the harness's event trace, which holds what the
// game asked for. A silenced cue shows up in the second and not in the first.
class Cues : public ::testing::Test {
protected:
    void SetUp() override { h.boot(); }
    shell::SoundManager& cues() { return shell::SoundManager::instance(); }
    // Rebuilt from the recording at each call, in play order, so a result taken before a cue does
    // not grow with it. Plays that are not one-shots are left out, which keeps the music out of
    // the counts.
    std::vector<std::string> oneShots() const {
        std::vector<std::string> clips;
        for (auto& p : h.session().recordedAudio()->plays)
            if (p.oneShot) clips.push_back(p.clip);
        return clips;
    }
    Harness h;
};

// The name does double duty: it is the text expected in the trace and the message sent to the
// object, so it must match the method's spelling exactly, odd capitals included.
struct CueCase {
    void (shell::SoundManager::*method)();
    const char* name;
    const char* clip;
};

}  // namespace

TEST_F(Cues, EveryCuePlaysItsOwnClipOnce) {
    // The two shower cues are crossed: each plays the other's clip name.
    const CueCase cases[] = {
        {&shell::SoundManager::PlayhelpSound, "PlayhelpSound", "sound/help.ogg"},
        {&shell::SoundManager::PlaylevelClickSound, "PlaylevelClickSound", "sound/levelClick.ogg"},
        {&shell::SoundManager::PlayCakeSound, "PlayCakeSound", "sound/cake.ogg"},
        {&shell::SoundManager::PlayGoodJobSound, "PlayGoodJobSound", "sound/goodjob.ogg"},
        {&shell::SoundManager::PlayJohnSound, "PlayJohnSound", "sound/john.ogg"},
        {&shell::SoundManager::PlayJenniferSound, "PlayJenniferSound", "sound/jennifer.ogg"},
        {&shell::SoundManager::PlayTrashSound, "PlayTrashSound", "sound/trash.ogg"},
        {&shell::SoundManager::PlayJennySound, "PlayJennySound", "sound/jenny.ogg"},
        {&shell::SoundManager::PlayHammerSound, "PlayHammerSound", "sound/hammer.ogg"},
        {&shell::SoundManager::PlayRubbingSound, "PlayRubbingSound", "sound/rubbing.ogg"},
        {&shell::SoundManager::PlayMalicaSound, "PlayMalicaSound", "sound/malica.ogg"},
        {&shell::SoundManager::PlaydoneSound, "PlaydoneSound", "sound/welldone.ogg"},
        {&shell::SoundManager::PlayShowerSound, "PlayShowerSound", "sound/showering.ogg"},
        {&shell::SoundManager::PlayOrderSound, "PlayOrderSound", "sound/order.ogg"},
        {&shell::SoundManager::PlayCollisionSound, "PlayCollisionSound", "sound/collision.ogg"},
        {&shell::SoundManager::PlayBottlePlacingSound, "PlayBottlePlacingSound",
         "sound/bottlePlacing.ogg"},
        {&shell::SoundManager::PlayShoweringSound, "PlayShoweringSound", "sound/shower.ogg"},
        {&shell::SoundManager::PlayWipingNoseSound, "PlayWipingNoseSound", "sound/noseWipe.ogg"},
    };
    for (const auto& c : cases) {
        const auto before = oneShots().size();
        (cues().*c.method)();
        // An assert, not an expect: a cue that played nothing would leave the list possibly empty,
        // and back() on the next line needs an element.
        ASSERT_EQ(oneShots().size(), before + 1) << c.name;
        EXPECT_EQ(oneShots().back(), c.clip) << c.name;
        EXPECT_EQ(h.events("cue").back(), c.name);
    }
    // Every cue is reachable by name, as scene bindings reach them.
    for (const auto& c : cases) EXPECT_TRUE(cues().gameObject().sendMessage(c.name)) << c.name;
}

// No world step runs between the calls, so all three fall in one frame. The same clip has to
// appear twice: a repeat neither replaces nor merges with the first.
TEST_F(Cues, TwoCuesInOneFrameBothSound) {
    cues().PlayJohnSound();
    cues().PlayJohnSound();
    cues().PlaydoneSound();
    EXPECT_EQ(oneShots(), (std::vector<std::string>{"sound/john.ogg", "sound/john.ogg", "sound/welldone.ogg"}));
}

TEST_F(Cues, MusicVolumeSetOnceStaysAcrossScreens) {
    // This pointer is used again after both screen changes, so the test also relies on the music
    // source outliving the screens.
    auto* music = cues().Background.get();
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->isPlaying()) << "the scene data starts the music";
    cues().SetBackgroundMusicVolume(0.2f);
    shell::NavigationManager::instance().SetGameScene(shell::GameScene::SELECTION);
    // The step gives the first change a frame of its own; without it the second request would
    // follow in the same frame.
    h.world().step();
    shell::NavigationManager::instance().SetGameScene(shell::GameScene::MAINMENU);
    h.run(1.0);
    EXPECT_FLOAT_EQ(music->volume(), 0.2f);
    // The list is compared whole: a screen that set the volume again, even to 0.2, would add a
    // second entry.
    EXPECT_EQ(h.events("music"), (std::vector<std::string>{"volume 0.2"}));
    cues().SetBackgroundMusicPitch(1.5f);
    EXPECT_FLOAT_EQ(h.session().recordedAudio()->voices.at(0).pitch, 1.5f);
}

TEST_F(Cues, ACueAskedForByAReplacedScreenStillPlays) {
    shell::NavigationManager::instance().SetGameScene(shell::GameScene::SELECTION);
    // Asked for after the change is requested but before the world steps, so the cue falls between
    // the two screens.
    cues().PlaylevelClickSound();
    h.world().step();
    EXPECT_EQ(oneShots().back(), "sound/levelClick.ogg");
    EXPECT_TRUE(shell::SoundManager::_instance.get());
}

// The grown-ups' switches: a group that is off sounds nowhere, the music keeps its place and its
// own volume, and everything comes back at once when switched on again.
TEST_F(Cues, ASwitchedOffGroupIsSilentAndComesBackAtOnce) {
    // Reads the volume of the recorded voice, which is what is heard. The source's own volume() is
    // a different value: with the music group off, the first is 0 while the second can be 0.2.
    auto heardMusic = [&] { return h.session().recordedAudio()->voices.at(0).volume; };
    // heardMusic reads voice 0 by position, so this pins that voice to the music first.
    ASSERT_EQ(h.session().recordedAudio()->voices.at(0).clip, "sound/music.ogg");
    tb::muteSoundGroup(h.world(), tb::SoundGroup::Voice, true);
    cues().PlayJohnSound();
    cues().PlaydoneSound();
    cues().PlaylevelClickSound();
    // John and the well-done clip belong to the voice group and are dropped; the click is an
    // effect and still sounds.
    EXPECT_EQ(oneShots(), std::vector<std::string>{"sound/levelClick.ogg"});
    EXPECT_EQ(h.events("cue").size(), 3u) << "the game still asked for each cue";

    tb::muteSoundGroup(h.world(), tb::SoundGroup::Music, true);
    EXPECT_FLOAT_EQ(heardMusic(), 0);
    cues().SetBackgroundMusicVolume(0.2f);
    EXPECT_FLOAT_EQ(heardMusic(), 0) << "lowering the music does not bring it back";
    EXPECT_FLOAT_EQ(cues().Background->volume(), 0.2f);
    EXPECT_TRUE(cues().Background->isPlaying()) << "it keeps its place in the tune";

    tb::muteSoundGroup(h.world(), tb::SoundGroup::Effects, true);
    cues().PlaylevelClickSound();
    // Still the one click from before: with effects off too, the second click adds nothing.
    EXPECT_EQ(oneShots().size(), 1u);

    for (auto group : {tb::SoundGroup::Music, tb::SoundGroup::Voice, tb::SoundGroup::Effects})
        tb::muteSoundGroup(h.world(), group, false);
    // The volume set while the group was off is the one that comes back, not the one heard before
    // the switch.
    EXPECT_FLOAT_EQ(heardMusic(), 0.2f);
    cues().PlayJohnSound();
    EXPECT_EQ(oneShots().back(), "sound/john.ogg");
    // Music is already on here, so this call must leave no seventh entry in the trace below.
    tb::muteSoundGroup(h.world(), tb::SoundGroup::Music, false);
    EXPECT_EQ(h.events("audio"), (std::vector<std::string>{"voice off", "music off", "effects off",
                                                           "music on", "voice on", "effects on"}))
        << "only changes are traced";
}

// The two players give the same cue different clips, so the clip that sounds tells which player
// answered: john.ogg is the first, jenny.ogg would be the second.
TEST(CuePlayer, ASecondCuePlayerRemovesItselfAndCuesGoOnThroughTheFirst) {
    Harness h;
    h.spawn(R"({"name": "start", "children": [
        {"name": "first", "components": [{"type": "AudioSource"}, {"type": "SoundManager", "john": "sound/john.ogg"}]},
        {"name": "second", "components": [{"type": "AudioSource"}, {"type": "SoundManager", "john": "sound/jenny.ogg"}]}]})");
    h.world().step();
    EXPECT_EQ(h.world().findByName("second"), nullptr);
    shell::SoundManager::instance().PlayJohnSound();
    EXPECT_EQ(h.session().recordedAudio()->plays.back().clip, "sound/john.ogg");
}

TEST(CuePlayer, AnEmptyClipPlaysNothingAndAMissingSourceEndsOnlyThatCall) {
    Harness h;
    auto& start = h.spawn(R"({"name": "start", "components": [{"type": "SoundManager"}]})");
    h.world().step();
    // No audio source on the object: the call stops there, the next event runs normally.
    h.world().deliver("cue", [] { shell::SoundManager::instance().PlayJohnSound(); });
    // The cue is traced only once a source has been found: no source gives no entry, while a
    // source with no clip, as below, gives an entry and no sound.
    EXPECT_TRUE(h.events("cue").empty());
    // Added after the player has started, and still picked up by the next cue.
    start.addComponent<tb::AudioSource>();
    shell::SoundManager::instance().PlayJohnSound();
    EXPECT_EQ(h.events("cue"), (std::vector<std::string>{"PlayJohnSound"}));
    EXPECT_TRUE(h.session().recordedAudio()->plays.empty());
}
