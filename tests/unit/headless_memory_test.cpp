// A long headless run keeps no history: the trace and the recorded sounds are not kept (they grew
// with every event, about 3 MiB a day of play), while the script checks that read them still work.
#include "engine/input/InputSystem.h"
#include "platform/script/ScriptCommands.h"
#include "support/Harness.h"

namespace {

struct LongRun {
    LongRun() {
        registerGameComponents();
        tb::SessionOptions o;
        o.assets = tbtest::assetsDir();
        o.record = false;
        session = std::make_unique<tb::Session>(o);
        runner = std::make_unique<tb::ScriptRunner>(session->world());
        tb::addPointerCommands(*runner);
        session->loadStartScene();
        session->world().step();
    }
    std::string play(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream err;
        runner->run(in, err);
        return err.str();
    }
    std::unique_ptr<tb::Session> session;
    std::unique_ptr<tb::ScriptRunner> runner;
};

}  // namespace

TEST(HeadlessMemory, ALongRunKeepsNoHistoryAndItsChecksStillWork) {
    LongRun run;
    for (int visit = 0; visit < 5; ++visit) {
        ASSERT_EQ(run.play("expect screen MAINMENU\nwait 1\ntap Jenny\nexpect cue PlayJennySound\n"
                           "wait 2.1\nexpect screen SELECTION\ntap cookingfun\nexpect cue "
                           "PlaylevelClickSound\n"
                           "wait 2.1\nexpect screen LEVEL0\nwait 4.5\nexpect cue PlayhelpSound\n"
                           "back\nwait 0.5\nexpect screen SELECTION\nback\nwait 0.5\n"),
                  "")
            << "visit " << visit;
        EXPECT_NE(run.play("expect cue PlayhelpSound\n"), "")
            << "a cue counts once, up to the next check";
    }
    EXPECT_TRUE(tb::Trace::global().events().empty());
    EXPECT_TRUE(run.session->recordedAudio()->plays.empty());
    EXPECT_TRUE(run.session->recordedAudio()->voices.empty());
}

TEST(HeadlessMemory, WithoutHistoryTheRecorderStillKnowsWhichVoicesSound) {
    tb::RecordingAudio audio(false);
    const int music = audio.startVoice("sound/music.ogg", 1, 1, true);
    const int water = audio.startVoice("sound/waterFilling.ogg", 1, 1, true);
    EXPECT_NE(music, water);
    audio.stopVoice(water);
    EXPECT_TRUE(audio.voicePlaying(music));
    EXPECT_FALSE(audio.voicePlaying(water));
    const int again = audio.startVoice("sound/waterFilling.ogg", 1, 1, true);
    EXPECT_NE(again, water) << "a stopped voice's id never comes back";
    EXPECT_FALSE(audio.voicePlaying(water));
    EXPECT_TRUE(audio.plays.empty());
}
