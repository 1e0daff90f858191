// The oven as a child sees it at each step: the big button looks ready only when switching on is
// the thing to do, and the tin is in one place at a time: on the counter, then in the oven.
#include "screens/levels/CakeStages.h"

using tbtest::CakeLevel;
using tbtest::cakeStages;
using enum tbtest::CakeStage;

namespace {

constexpr const char* kRest = "art/cake/powerbutton_rest.svg";
constexpr const char* kReady = "art/cake/powerbutton.svg";
constexpr const char* kOn = "art/cake/powerbutton_on.svg";

struct OvenMoment {
    const char* what;
    const char* script;  // played on from the moment before
    const char* button;  // the picture of the oven button the child sees
    bool tinOnCounter;
    int rawTins;  // pictures of the raw tin in the oven
};

const OvenMoment kMoments[] = {
    {"before the tin is in", "", kRest, true, 0},
    {"the tin put in", "drag tray to oven\n", kRest, false, 1},
    {"the door opened on it", "tap closedoor\n", kRest, false, 1},
    {"the door shut again", "tap opendoor\n", kReady, false, 1},
    {"baking", "tap powerButton\nwait 1\n", kOn, false, 1},
    {"baked", "wait 4.1\n", kRest, false, 0},
    // Opening the door shows the raw tin again; the baked cake's tin lies exactly over it.
    {"the door opened on the cake", "tap closedoor\n", kRest, false, 1},
    {"the cake carried out", "drag bakingtray to cake\n", kRest, false, 0},
};

}  // namespace

TEST_F(CakeLevel, TheOvenButtonLooksReadyOnlyWhenSwitchingOnIsNextAndTheTinIsInOnePlace) {
    ASSERT_TRUE(playUntil(kTin));
    ASSERT_TRUE(play("wait 5"));  // the full tin is waiting, with its hints
    for (const OvenMoment& m : kMoments) {
        SCOPED_TRACE(m.what);
        ASSERT_TRUE(play(m.script));
        const std::string& seen =
            shown("closedoor")  ? find("powerButton").getComponent<tb::Image>().sprite
            : shown("opendoor") ? find("ovenButtonOpen").getComponent<tb::Image>().sprite
                                : find("ovenButtonIdle").getComponent<tb::Image>().sprite;
        EXPECT_EQ(seen, m.button);
        const bool counter = (shown("cakeTray") && alpha("cakeTray") > 0) || shown("tray");
        EXPECT_EQ(counter, m.tinOnCounter);
        EXPECT_EQ(shown("tinInOven") + shown("oventray"), m.rawTins);
    }
}
