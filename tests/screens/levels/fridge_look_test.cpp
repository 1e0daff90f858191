// The fridge as a child sees the cleaning: a foamed spot, wiped, shows a clean wet shine, never
// its dirt again, and the sponge goes once its work is done instead of lying among the food.
#include "screens/levels/FridgeStages.h"

using tbtest::FridgeLevel;
using tbtest::kFridgeSpots;
using enum tbtest::FridgeStage;

TEST_F(FridgeLevel, AWipedSpotShowsACleanShineAndTheSpongeGoesBeforeTheFood) {
    ASSERT_TRUE(playUntil(kFoam));
    for (int n = 1; n <= kFridgeSpots; ++n)
        EXPECT_NE(spotAt(n).getComponent<tb::Image>().sprite, "art/fridge/wiped.svg") << n;
    ASSERT_TRUE(play(tbtest::fridgeStages()[kFoam]));
    ASSERT_TRUE(play(tbtest::eachSpot("sponge", 1, 3)));
    for (int n = 1; n <= kFridgeSpots; ++n)
        EXPECT_EQ(spotAt(n).getComponent<tb::Image>().sprite, "art/fridge/wiped.svg") << n;
    ASSERT_TRUE(play(tbtest::eachSpot("sponge", 4)));
    EXPECT_FALSE(shown("fruitScene"));
    ASSERT_TRUE(play("wait 2.1"));
    ASSERT_TRUE(shown("fruitScene"));
    // Still there for the rules, but with no size: nothing to see or pick up among the food.
    EXPECT_TRUE(shown("sponge"));
    const tbtest::CanvasBox box = tbtest::boxOf(find("sponge"));
    EXPECT_EQ(box.right - box.left, 0);
}
