// Sounds the scenes give changes the rules play no cue for: the oven door, a germ tapped away,
// the scoop lifting a poo, the cleaner poured on the floor. Each plays once, at its moment.
#include <algorithm>

#include "screens/levels/CakeStages.h"
#include "screens/levels/DogStages.h"
#include "screens/levels/ToiletStages.h"

using tbtest::CakeLevel;
using tbtest::DogLevel;
using tbtest::ToiletLevel;

namespace {

// How many times the clip has been started so far, as a voice or a one-shot.
int played(const tbtest::Game& g, const std::string& clip) {
    const auto* audio = g.h.session().recordedAudio();
    const auto same = [&](const auto& p) { return p.clip == clip; };
    return static_cast<int>(std::count_if(audio->plays.begin(), audio->plays.end(), same));
}

}  // namespace

TEST_F(CakeLevel, TheOvenDoorSoundsAsItShutsOnTheTinAndOpens) {
    ASSERT_TRUE(playUntil(tbtest::kTin));
    ASSERT_TRUE(play("wait 5"));
    EXPECT_EQ(played(g, "sound/cake_door_shut.ogg"), 0);
    ASSERT_TRUE(play("drag tray to oven"));
    EXPECT_EQ(played(g, "sound/cake_door_shut.ogg"), 1);
    ASSERT_TRUE(play("tap closedoor"));
    EXPECT_EQ(played(g, "sound/cake_door_open.ogg"), 1);
    ASSERT_TRUE(play("tap opendoor"));
    EXPECT_EQ(played(g, "sound/cake_door_shut.ogg"), 2);
}

TEST_F(DogLevel, EachGermPopsAsItGoesAndEachPooIsScoopedWithASound) {
    unlock();
    for (int n = 1; n <= 2; ++n) {
        ASSERT_TRUE(play(tbtest::germTaps(std::to_string(n))));
        EXPECT_EQ(played(g, "sound/dog_germ_pop.ogg"), n);
        ASSERT_TRUE(play("drag shovel to pou"));
        EXPECT_EQ(played(g, "sound/dog_scoop.ogg"), n);
    }
}

TEST_F(ToiletLevel, TheCleanerPoursWithASoundAndItsJugGoes) {
    ASSERT_TRUE(playUntil(tbtest::toilet::kCleaner));
    ASSERT_TRUE(play("drag cleaner to floordirt\nwait 0.5"));
    EXPECT_EQ(played(g, "sound/toilet_pour.ogg"), 1);
    EXPECT_TRUE(shown("cleanerPour"));
    ASSERT_TRUE(play("wait 1.4"));
    EXPECT_FALSE(shown("cleanerPour"));
    EXPECT_EQ(alpha("cleanerLiquid"), 255);
}
