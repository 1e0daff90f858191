// The watering as a child sees it: the can held over the hole pours its water into the pit.
#include "screens/levels/PlantingGarden.h"

using tbtest::boxOf;
using tbtest::Garden;

TEST_F(Garden, TheCanHeldOnTheHolePoursIntoThePit) {
    bring("shower");
    ASSERT_TRUE(g.play("drag shower to hole hold\nwait 0.4"));
    ASSERT_TRUE(particles("water").isPlaying());
    const tbtest::CanvasBox pit = boxOf(find("pit"));
    int drops = 0;
    for (const auto& drop : find("water").children()) {
        if (!drop->activeInHierarchy()) continue;
        ++drops;
        const tb::Vec2 at = drop->canvasCentre();
        EXPECT_TRUE(at.x > pit.left && at.x < pit.right && at.y > pit.top && at.y < pit.bottom)
            << "a drop at " << at.x << ", " << at.y;
    }
    EXPECT_GT(drops, 5);
    ASSERT_TRUE(g.play("release"));
}
