// What --check knows about the doghouse screen: each way of breaking what its script and its
// tools rely on is reported with the file and the path of the object at fault.
#include <fstream>
#include <sstream>

#include "support/Harness.h"

using tbtest::slurp;
using tbtest::TempDir;

namespace {

struct Breakage {
    const char* what;
    const char* from;  // its first occurrence in level1.json is replaced
    const char* to;
    const char* report;  // the line --check prints, after "scenes/level1.json: object level1: "
};

const Breakage kBreakages[] = {
    {"spot_renamed", R"("name": "3")", R"("name": "three")",
     "Repairing: brush's obj child 2 (spots/three) must be named \"3\""},
    {"spot_missing",
     R"(,
        { "name": "4", "pos": [170, -202], "size": [100, 96],
          "components": [ { "type": "Image", "sprite": "art/doghouse/spot.svg", "raycastTarget": false }, { "type": "BoxCollider2D" } ] } ] },)",
     " ] },", "Repairing: brush's obj (spots) has 3 children, needs the four spots"},
    {"spot_hidden", R"({ "name": "2", "pos")", R"({ "name": "2", "active": false, "pos")",
     "Repairing: spot 2 (spots/2) must start active"},
    {"spot_small", R"({ "name": "1", "pos": [-170, -88], "size": [100, 96])",
     R"({ "name": "1", "pos": [-170, -88], "size": [60, 60])",
     "Repairing: spot 1 (spots/1) is 60 x 60 canvas px; a child's finger needs at least 96 x 96"},
    {"spot_without_collider",
     R"({ "name": "4", "pos": [170, -202], "size": [100, 96],
          "components": [ { "type": "Image", "sprite": "art/doghouse/spot.svg", "raycastTarget": false }, { "type": "BoxCollider2D" } ] })",
     R"({ "name": "4", "pos": [170, -202], "size": [100, 96],
          "components": [ { "type": "Image", "sprite": "art/doghouse/spot.svg", "raycastTarget": false } ] })",
     "Repairing: spot 4 (spots/4) has no BoxCollider2D or CircleCollider2D"},
    {"hutplank_shown", R"("sprite": "art/doghouse/hutplank.svg", "enabled": false,)",
     R"("sprite": "art/doghouse/hutplank.svg",)",
     "Repairing: hutplank (doghouse/hutplank): its Image must start disabled"},
    {"plank_locked", R"({ "type": "ApplicatorListener", "obj1")",
     R"({ "type": "ApplicatorListener", "enabled": false, "obj1")",
     "Repairing: plank (wood/plank): its ApplicatorListener must start enabled"},
    {"plank_brings_nothing", R"("obj1": "#popUP", "obj2": "#hammer")", R"("obj1": "#popUP")",
     "Repairing: plank's obj2 must be the hammer, which only the plank brings in"},
    {"brush_out_of_the_pot", R"("paint": "#paint")", R"("paint": "#paintEndPoint")",
     "Repairing: brush (paint/brush) must ride in the paint pot (paintEndPoint), which brings it"},
    {"six_nails", R"(, "#nailIn2"])", R"(])",
     "Repairing: field \"nailSprites\" has 6 items, needs 7"},
    {"second_nail_hidden", R"({ "name": "nailUp2", "id": "nailUp2",)",
     R"({ "name": "nailUp2", "id": "nailUp2", "active": false,)",
     "Repairing: nailSprites item 4 (popUP/nailUp2) must start active"},
    {"hammer_renamed", R"({ "name": "hammer", "id": "hammer")",
     R"({ "name": "mallet", "id": "hammer")",
     "Repairing: hammer (popUP/mallet) must be named \"hammer\""},
    {"hammer_unbound", R"({ "object": "#root", "call": "Repairing.onbtn" } ] },
                          { "type": "ActionManager")",
     R"({ "object": "#root", "call": "Repairing.Character" } ] },
                          { "type": "ActionManager")",
     "Repairing: popUP/hammer: its click is not bound to Repairing.onbtn on level1"},
    {"mended_house_early", R"({ "name": "NailPlaced", "id": "nailPlaced", "active": false,)",
     R"({ "name": "NailPlaced", "id": "nailPlaced",)",
     "Repairing: NailPlaced (NailPlaced) must start inactive"},
    {"popup_early", R"({ "name": "popUP", "id": "popUP", "active": false,)",
     R"({ "name": "popUP", "id": "popUP",)", "Repairing: popUP (popUP) must start inactive"},
    {"marker_missing", R"("paintEndPoint": "#paintEndPoint",)", "",
     "Repairing: field \"paintEndPoint\" names no object"},
};

class DoghouseContract : public ::testing::TestWithParam<Breakage> {};

}  // namespace

TEST_P(DoghouseContract, ReportsTheBreakWithTheObjectsPath) {
    const Breakage& b = GetParam();
    TempDir dir;
    const auto real = tbtest::assetsDir();
    for (const char* folder : {"art", "anim", "fonts", "sound"})
        std::filesystem::create_directory_symlink(real / folder, dir / folder);
    // Only the doghouse screen is checked: a scenes folder with just that file and its burst.
    std::filesystem::create_directory(dir / "scenes");
    std::filesystem::copy(real / "scenes" / "burst_star.json", dir / "scenes" / "burst_star.json");
    std::string text = slurp(real / "scenes" / "level1.json");
    const size_t at = text.find(b.from);
    ASSERT_NE(at, std::string::npos) << "level1.json no longer has " << b.from;
    text.replace(at, std::string(b.from).size(), b.to);
    std::ofstream(dir / "scenes" / "level1.json") << text;

    registerGameComponents();
    tb::TemplateLibrary library(dir.path());
    std::ostringstream out;
    const int problems = tb::checkAssets(library, out);
    const std::string line = std::string("scenes/level1.json: object level1: ") + b.report + "\n";
    EXPECT_NE(out.str().find(line), std::string::npos) << "expected: " << line << "got:\n"
                                                       << out.str();
    EXPECT_EQ(problems, 1) << out.str();
}

INSTANTIATE_TEST_SUITE_P(Level1, DoghouseContract, ::testing::ValuesIn(kBreakages),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(DoghouseContract, TheShippedScreenPasses) {
    registerGameComponents();
    tb::TemplateLibrary library(tbtest::assetsDir());
    library.load("scenes/level1.json");
    std::ostringstream out;
    tb::checkAssets(library, out);
    EXPECT_EQ(out.str().find("scenes/level1.json"), std::string::npos) << out.str();
}
