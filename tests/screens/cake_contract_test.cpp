// What --check knows about the cake kitchen: the shipped scene passes, and each way of breaking
// what the level's code relies on is reported once, with the object's path.
#include <fstream>
#include <sstream>

#include "support/Harness.h"

using tbtest::slurp;
using tbtest::TempDir;

namespace {

struct Breakage {
    const char* from;  // its first occurrence in level0.json is replaced
    const char* to;
    const char* report;
};

const std::string kPrefix = "scenes/level0.json: object level0: cookingTime: ";

const Breakage kBreakages[] = {
    {R"("obj2": "#chocolatepowder")", R"("obj2": null)", "spoon: field \"obj2\" names no object"},
    {R"("enabled": false, "obj": "#waterIn")", R"("obj": "#waterIn")",
     "flour.obj1 (waterJug): its ApplicatorListener must start disabled"},
    {R"("obj": "#eggIn", "obj1": "#whisk" },)",
     R"("obj": "#eggIn", "obj1": "#whisk", "enabled": false },)",
     "sugar.obj1 (egg): its ApplicatorListener must start enabled, no step enables it"},
    {R"("name": "spoonCocoa", "active": false)", R"("name": "spoonCocoa")",
     "spoon child 0 (spoon/spoonCocoa) must start inactive"},
    {R"("sprite": "art/cake/cake_baked.svg", "enabled": false)",
     R"("sprite": "art/cake/cake_baked.svg")",
     "cake (decorScene/cake): its Image must start disabled"},
    {R"("obj": "#closedoor", "obj1": "#pointer1" },)",
     R"("obj": "#closedoor", "obj1": "#pointer1", "enabled": false },)",
     "tray: its ApplicatorListener must start enabled, no step enables it"},
    {R"({ "type": "Image", "sprite": "art/cake/oven_door_closed.svg" },
                      { "type": "BoxCollider2D" } ] },)",
     R"({ "type": "Image", "sprite": "art/cake/oven_door_closed.svg" } ] },)",
     "oven has no BoxCollider2D or CircleCollider2D, so no tool can reach it"},
    {R"("name": "whisk")", R"("name": "mixer")", "the screen has no object named \"whisk\""},
    {R"("name": "decorScene", "id": "decorScene", "active": false)",
     R"("name": "decorScene", "id": "decorScene")", "decorScene (decorScene) must start inactive"},
    {R"("ovenlight": ["#ovenLamp", "#ovenOn"])", R"("ovenlight": ["#ovenLamp"])",
     "field \"ovenlight\" has 1 items, needs 2"},
    {R"("name": "Button2")", R"("name": "Button 2")", "the screen has no object named \"Button2\""},
    {R"({ "type": "Button", "enabled": false, "onClick")", R"({ "type": "Button", "onClick")",
     "powerButton (closedoor/powerButton): its Button must start disabled"},
};

class CakeContract : public ::testing::TestWithParam<Breakage> {};

}  // namespace

TEST(CakeContractShipped, TheKitchenPasses) {
    registerGameComponents();
    tb::TemplateLibrary library(tbtest::assetsDir());
    std::ostringstream out;
    const int problems = tb::checkAssets(library, out);
    EXPECT_EQ(out.str().find("level0.json"), std::string::npos) << out.str();
    EXPECT_EQ(problems, 0) << out.str();
}

TEST_P(CakeContract, EachBreakIsReportedOnceWithItsPath) {
    const Breakage& b = GetParam();
    TempDir dir;
    const auto real = tbtest::assetsDir();
    for (const char* folder : {"art", "anim", "fonts", "sound", "scenes"})
        std::filesystem::create_directory_symlink(real / folder, dir / folder);
    // Only the kitchen is checked: a copy of it in a folder of its own.
    std::filesystem::remove(dir / "scenes");
    std::filesystem::create_directory(dir / "scenes");
    std::string text = slurp(real / "scenes" / "level0.json");
    const size_t at = text.find(b.from);
    ASSERT_NE(at, std::string::npos) << "level0.json no longer has " << b.from;
    text.replace(at, std::string(b.from).size(), b.to);
    std::ofstream(dir / "scenes" / "level0.json") << text;

    registerGameComponents();
    tb::TemplateLibrary library(dir.path());
    std::ostringstream out;
    const int problems = tb::checkAssets(library, out);
    EXPECT_NE(out.str().find(kPrefix + b.report + "\n"), std::string::npos) << out.str();
    EXPECT_EQ(problems, 1) << out.str();
}

INSTANTIATE_TEST_SUITE_P(Kitchen, CakeContract, ::testing::ValuesIn(kBreakages));
