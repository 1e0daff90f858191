// The rack as a child sees it: each rinsed plate goes to its own place in the rack and stays
// there once it is put away, so the rack fills up plate by plate, left to right.
#include "screens/levels/DishSink.h"

using tbtest::DishLevel;
using enum tbtest::SinkStage;

TEST_F(DishLevel, TheRinsedPlatesPileUpInTheRackOneByOne) {
    ASSERT_TRUE(playUntil(kWash));
    const tb::GameObject& rack = find("rackPlace");
    auto inRack = [&] {
        int n = 0;
        for (const auto& p : rack.children()) n += p->activeSelf();
        return n;
    };
    EXPECT_EQ(inRack(), 0);
    float lastX = -1;
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE("plate " + std::to_string(n));
        tb::GameObject* plate = plateInPlay();
        ASSERT_NE(plate, nullptr);
        const tb::GameObject& place = *plate->getComponent<ApplicatorListener>().washdishExactPoint;
        EXPECT_EQ(place.parent(), &rack);
        EXPECT_GT(place.canvasCentre().x, lastX) << "the rack fills from the left";
        lastX = place.canvasCentre().x;
        ASSERT_TRUE(play(tbtest::kWashOne + "wait 1.9\n"));
        EXPECT_FALSE(plate->activeSelf()) << "put away";
        EXPECT_TRUE(place.activeSelf()) << "and still in the rack";
        EXPECT_EQ(inRack(), n);
    }
    ASSERT_TRUE(play("wait 2"));
    EXPECT_TRUE(shown("done"));
    EXPECT_EQ(inRack(), 5);
}
