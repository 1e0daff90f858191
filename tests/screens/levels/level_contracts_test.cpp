// What --check knows about each level's scene: the shipped scene passes on its own, and each way
// of breaking what the level's code relies on is reported once, with the object's path. The
// breaks are each level's table, in <level>_contract_test.cpp.
#include "levels/LevelController.h"
#include "screens/levels/LevelContract.h"

using namespace kit;
using namespace levels;

namespace {

// Each level's screen, by its place in the level table.
class ShippedLevel : public ::testing::TestWithParam<size_t> {};

}  // namespace

TEST_P(LevelContract, ReportsTheBreakOnceWithTheObjectsPath) {
    const tbtest::LevelScene scene = tbtest::sceneOf(GetParam().level);
    EXPECT_TRUE(tbtest::reportsExactly(scene.file, scene.prefix, GetParam().b));
}

// Checked alone with the burst templates: a level's scene needs no other screen's file.
TEST_P(ShippedLevel, PassesItsCheckAlone) {
    EXPECT_TRUE(tbtest::passesCheck(tbtest::sceneOf(kLevels.at(GetParam()).scene).file));
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::Range(size_t{0}, kLevels.size()),
                         [](const auto& info) {
                             return std::string(kLevels.at(info.param).script);
                         });
