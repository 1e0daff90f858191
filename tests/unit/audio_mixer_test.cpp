// Sound on SDL_mixer, played into SDL's silent dummy driver (no device): one-shots overlap and
// never cut each other off, voices keep their volume across screens, and pitch really changes
// the speed of the sound.
#include <SDL_mixer.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>

#include "platform/audio/MixerAudio.h"
#include "shell/NavigationManager.h"
#include "shell/SoundManager.h"
#include "support/Harness.h"

using tbtest::Harness;

namespace {

std::unique_ptr<tb::MixerAudio> openSilent() {
    std::string error;
    auto m = tb::MixerAudio::open(tbtest::assetsDir(), true, error);
    EXPECT_TRUE(m) << error;
    return m;
}

// The real game, booted, with a silent mixer as its audio (the game owns it; `mixer` reaches it).
struct SoundedGame {
    SoundedGame() {
        auto audio = openSilent();
        if (!audio) return;
        mixer = audio.get();
        h.session().useAudio(std::move(audio));
        h.boot();
    }
    ~SoundedGame() { h.world().clear(); }
    Harness h;
    tb::MixerAudio* mixer = nullptr;
};

// Sign changes in one channel of an interleaved stereo buffer.
int crossings(const std::vector<int16_t>& stereo) {
    int n = 0;
    for (size_t i = 2; i < stereo.size(); i += 2)
        if ((stereo[i - 2] < 0) != (stereo[i] < 0)) ++n;
    return n;
}

bool waitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 300 && !done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

}  // namespace

TEST(PitchedVoice, PitchChangesTheSpeedOfTheSound) {
    // One second of a 100 Hz tone: 200 sign changes at pitch 1.
    std::vector<int16_t> clip(44100 * 2);
    for (size_t f = 0; f < 44100; ++f)
        clip[2 * f] = clip[2 * f + 1] = static_cast<int16_t>(
            10000 * std::sin(2 * std::numbers::pi * 100 * (static_cast<double>(f) + 0.5) / 44100));
    struct Case {
        float pitch;
        int expected;
    };
    for (const Case c : {Case{1.0f, 200}, Case{2.0f, 400}, Case{0.5f, 100}, Case{1.5f, 300}}) {
        tb::PitchedVoice v;
        v.samples = clip.data();
        v.frames = 44100;
        v.loop = true;
        v.pitch = c.pitch;
        std::vector<int16_t> out(44100 * 2);
        v.render(out.data(), 44100);
        EXPECT_NEAR(crossings(out), c.expected, 2) << "pitch " << c.pitch;
        EXPECT_FALSE(v.ended);
    }
}

TEST(PitchedVoice, AVoiceThatDoesNotLoopEndsSoonerWhenFasterAndThenIsSilent) {
    std::vector<int16_t> clip(1000 * 2, 1234);
    tb::PitchedVoice v;
    v.samples = clip.data();
    v.frames = 1000;
    v.pitch = 2.0f;
    std::vector<int16_t> out(1000 * 2, -1);
    v.render(out.data(), 1000);
    EXPECT_TRUE(v.ended);
    EXPECT_EQ(out[2 * 499], 1234);
    EXPECT_EQ(out[2 * 500], 0) << "half the time at twice the speed";
    EXPECT_EQ(out[2 * 999], 0);
}

TEST(PitchedVoice, AtItsOwnPitchTheClipComesOutSampleForSampleAcrossItsEnd) {
    std::vector<int16_t> clip(300 * 2);
    for (size_t i = 0; i < clip.size(); ++i) clip[i] = static_cast<int16_t>(i * 7 - 2000);
    for (const bool loop : {true, false}) {
        tb::PitchedVoice v;
        v.samples = clip.data();
        v.frames = 300;
        v.loop = loop;
        std::vector<int16_t> out(256 * 2, -1);
        std::vector<int16_t> heard;
        for (int buffer = 0; buffer < 3; ++buffer) {  // buffers that end mid-clip and past it
            v.render(out.data(), 256);
            heard.insert(heard.end(), out.begin(), out.end());
        }
        for (size_t f = 0; f < 768; ++f) {
            const int16_t want = loop || f < 300 ? clip[(f % 300) * 2] : int16_t{0};
            ASSERT_EQ(heard[f * 2], want) << "frame " << f << (loop ? " looping" : " once");
            ASSERT_EQ(heard[f * 2 + 1], loop || f < 300 ? clip[(f % 300) * 2 + 1] : int16_t{0});
        }
        EXPECT_EQ(v.ended.load(), !loop);
    }
}

TEST(MixerAudio, OneShotsOverlapAndNeverStopEachOther) {
    auto audio = openSilent();
    ASSERT_TRUE(audio);
    const int before = audio->channelsAllocated();
    const int shots = before + 8;  // more than there are channels at first
    for (int i = 0; i < shots; ++i) audio->playOneShot("sound/help.ogg", 1.0f, 1.0f);
    EXPECT_EQ(audio->channelsPlaying(), shots) << "every one still sounding";
    EXPECT_GT(audio->channelsAllocated(), before)
        << "more channels were made instead of cutting one";
    audio->playOneShot("sound/levelClick.ogg", 0.5f, 1.0f);
    EXPECT_EQ(audio->channelsPlaying(), shots + 1);
    EXPECT_EQ(audio->clipsLoaded(), 2u) << "each clip decoded once";
}

TEST(MixerAudio, VoicesLoopOrEndAndStopOnlyWhenAsked) {
    auto audio = openSilent();
    ASSERT_TRUE(audio);
    const int music = audio->startVoice("sound/levelClick.ogg", 0.6f, 1.0f, true);
    const int once = audio->startVoice("sound/levelClick.ogg", 1.0f, 3.0f, false);
    EXPECT_TRUE(audio->voicePlaying(music));
    EXPECT_NEAR(audio->voiceVolume(music), 0.6f, 0.01f);
    audio->setVoiceVolume(music, 0.2f);
    EXPECT_NEAR(audio->voiceVolume(music), 0.2f, 0.01f);
    // The short clip at three times the speed ends by itself; the looping one goes on.
    EXPECT_TRUE(waitFor([&] { return !audio->voicePlaying(once); }));
    EXPECT_TRUE(audio->voicePlaying(music));
    audio->setVoicePitch(music, 0.5f);
    EXPECT_TRUE(audio->voicePlaying(music));
    audio->stopVoice(music);
    EXPECT_FALSE(audio->voicePlaying(music));
    EXPECT_EQ(audio->channelsPlaying(), 0);
}

TEST(MixerAudio, AClipThatCannotBeDecodedPlaysNothing) {
    auto audio = openSilent();
    ASSERT_TRUE(audio);
    audio->playOneShot("sound/none.ogg", 1.0f, 1.0f);
    audio->playOneShot("../outside.ogg", 1.0f, 1.0f);
    const int v = audio->startVoice("sound/none.ogg", 1.0f, 1.0f, true);
    EXPECT_FALSE(audio->voicePlaying(v));
    EXPECT_EQ(audio->channelsPlaying(), 0);
}

TEST(MixerAudio, TheMusicVolumeIsKeptAcrossScreens) {
    SoundedGame game;
    ASSERT_TRUE(game.mixer);
    tb::MixerAudio& mixer = *game.mixer;
    Harness& h = game.h;
    shell::SoundManager& sounds = shell::SoundManager::instance();
    ASSERT_TRUE(sounds.Background->isPlaying());
    sounds.SetBackgroundMusicVolume(0.2f);
    for (shell::GameScene s : {shell::GameScene::SELECTION, shell::GameScene::LEVEL0,
                               shell::GameScene::SELECTION, shell::GameScene::MAINMENU}) {
        shell::NavigationManager::instance().SetGameScene(s);
        h.run(0.5);
    }
    EXPECT_FLOAT_EQ(sounds.Background->volume(), 0.2f);
    EXPECT_TRUE(sounds.Background->isPlaying());
    // The one voice that is playing is the music, at the lowered volume.
    int found = 0;
    for (int id = 1; id < 64; ++id)
        if (mixer.voicePlaying(id)) {
            ++found;
            EXPECT_NEAR(mixer.voiceVolume(id), 0.2f, 0.01f);
        }
    EXPECT_EQ(found, 1);
}

TEST(MixerAudio, HeldVoicesStartWhenReleasedWithWhatWasSetMeanwhile) {
    auto audio = openSilent();
    ASSERT_TRUE(audio);
    audio->holdVoices();
    const int music = audio->startVoice("sound/levelClick.ogg", 0.6f, 1.0f, true);
    const int dropped = audio->startVoice("sound/levelClick.ogg", 1.0f, 1.0f, true);
    EXPECT_TRUE(audio->voicePlaying(music)) << "held voices count as playing";
    EXPECT_EQ(audio->channelsPlaying(), 0);
    EXPECT_EQ(audio->clipsLoaded(), 0u) << "nothing decoded while held";
    audio->setVoiceVolume(music, 0.3f);
    audio->stopVoice(dropped);
    audio->releaseVoices();
    EXPECT_EQ(audio->channelsPlaying(), 1);
    EXPECT_NEAR(audio->voiceVolume(music), 0.3f, 0.01f);
    EXPECT_FALSE(audio->voicePlaying(dropped));
}

TEST(MixerAudio, AScreenThatGoesTakesItsSilentClipsAlongAndLeavesTheSoundingOnes) {
    SoundedGame game;
    ASSERT_TRUE(game.mixer);
    tb::MixerAudio& mixer = *game.mixer;
    Harness& h = game.h;
    mixer.releaseVoices();
    ASSERT_TRUE(h.attempt("tap John\nwait 2.1\nexpect screen SELECTION").empty());
    ASSERT_TRUE(waitFor([&] { return mixer.channelsPlaying() == 1; }))
        << "the character's voice has ended; the music goes on";
    const size_t before = mixer.clipsLoaded();
    EXPECT_GE(before, 2u) << "the music and the character's voice";
    mixer.playOneShot("sound/levelClick.ogg", 1.0f, 1.0f);  // still sounding at the change
    shell::NavigationManager::instance().SetGameScene(shell::GameScene::LEVEL0);
    EXPECT_EQ(mixer.clipsLoaded(), 2u) << "the music and the click that still sounds";
    EXPECT_TRUE(shell::SoundManager::instance().Background->isPlaying());
    mixer.playOneShot("sound/john.ogg", 1.0f, 1.0f);
    EXPECT_EQ(mixer.channelsPlaying(), 3) << "a forgotten clip is decoded again when played";
}
