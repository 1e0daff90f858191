// Scene data: what loads, and how broken data is reported (one line: file, object, field).
#include <fstream>
#include <set>

#include "support/Harness.h"
#include "support/Probe.h"

using tbtest::Harness;

namespace {

struct BadScene {
    const char* name;
    const char* json;
    std::vector<std::string> mustSay;
};

class BrokenScene : public ::testing::TestWithParam<BadScene> {
protected:
    void SetUp() override { tbtest::registerProbe(); }
    Harness h;
};

}  // namespace

TEST_P(BrokenScene, NamesFileObjectAndField) {
    try {
        h.session().templates().loadText("scenes/bad.json", GetParam().json);
        FAIL() << "loaded";
    } catch (const tb::LoadError& e) {
        const std::string m = e.what();
        EXPECT_EQ(m.find('\n'), std::string::npos) << m;
        for (const auto& part : GetParam().mustSay) EXPECT_NE(m.find(part), std::string::npos) << m;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenScene,
    ::testing::Values(
        BadScene{"syntax", "{ \"name\": \"r\",\n  \"children\": [ }", {"scenes/bad.json:2:", "syntax error"}},
        BadScene{"unknownType", R"({"name": "r", "children": [{"name": "k", "components": [{"type": "Nope"}]}]})",
                 {"scenes/bad.json", "r/k", "unknown component type \"Nope\""}},
        BadScene{"unknownField", R"({"name": "r", "components": [{"type": "Probe", "lable": "x"}]})",
                 {"scenes/bad.json", "object r", "Probe", "\"lable\"", "unknown field"}},
        BadScene{"dangling", R"({"name": "r", "children": [{"name": "a", "components": [{"type": "Probe", "other": "#ghost"}]}]})",
                 {"object r/a", "\"other\"", "dangling reference \"#ghost\""}},
        BadScene{"wrongType", R"({"name": "r", "components": [{"type": "Probe", "label": 3}]})",
                 {"\"label\"", "expected a string"}},
        BadScene{"unknownNodeKey", R"({"name": "r", "children": [{"name": "a", "posn": [1, 2]}]})", {"r/a", "\"posn\""}},
        BadScene{"missingAsset", R"({"name": "r", "components": [{"type": "Image", "sprite": "art/none.svg"}]})",
                 {"\"sprite\"", "art/none.svg"}},
        BadScene{"escapingAsset", R"({"name": "r", "components": [{"type": "Image", "sprite": "../../etc/passwd"}]})",
                 {"\"sprite\"", "leaves the assets folder"}},
        BadScene{"missingTemplate", R"({"name": "r", "components": [{"type": "NavigationManager", "mainMenu": "@scenes/none.json"}]})",
                 {"\"mainMenu\"", "scenes/none.json"}},
        BadScene{"duplicateId", R"({"name": "r", "children": [{"name": "a", "id": "x"}, {"name": "b", "id": "x"}]})",
                 {"duplicate id"}},
        BadScene{"notAnObject", R"([1, 2])", {"expected an object"}},
        // The JSON parser reports such a number as another kind of error; it once ended the game.
        BadScene{"numberTooLarge", R"({"name": "r", "pos": [1e999, 0]})", {"scenes/bad.json", "1e999"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Templates, DefaultsAndPlacementComeFromTheData) {
    tbtest::registerProbe();
    Harness h;
    auto& r = h.spawn(R"({"name": "r", "children": [
        {"name": "a", "tag": "dirt", "active": false, "pos": [10, 20], "size": [96, 100], "rot": 30, "scale": 0.5},
        {"name": "b"}]})");
    const auto& a = r.child(0);
    EXPECT_EQ(a.tag(), "dirt");
    EXPECT_FALSE(a.activeSelf());
    EXPECT_EQ(a.transform().localPosition, (tb::Vec3{10, 20, 0}));
    EXPECT_EQ(a.transform().size, (tb::Vec2{96, 100}));
    EXPECT_EQ(a.transform().localEuler.z, 30);
    EXPECT_EQ(a.transform().localScale, (tb::Vec3{0.5f, 0.5f, 0.5f}));
    const auto& b = r.child(1);
    EXPECT_EQ(b.tag(), "Untagged");
    EXPECT_TRUE(b.activeSelf());
    EXPECT_EQ(b.transform().localScale, (tb::Vec3{1, 1, 1}));
}

TEST(Templates, ShippedScenesLoadAndPassTheirContracts) {
    registerGameComponents();
    tb::TemplateLibrary library(tbtest::assetsDir());
    std::ostringstream out;
    EXPECT_EQ(tb::checkAssets(library, out), 0) << out.str();
}

// A template named by another is only found when the other loads: it is read, checked and its
// pictures decoded when it is first copied. A broken one then stops the copy, naming its file,
// before anything of it is made.
TEST(Templates, ANamedTemplateLoadsWhenFirstCopied) {
    registerGameComponents();
    tbtest::TempDir dir;
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "start.json")
        << R"({"name": "start", "components": [{"type": "NavigationManager", "mainMenu": "@scenes/menu.json"}]})";
    std::ofstream(dir / "scenes" / "menu.json")
        << R"({"name": "menu", "children": [{"name": "x", "posn": 1}]})";
    tb::TemplateLibrary library(dir.path());
    library.load("scenes/start.json");
    EXPECT_EQ(library.loadedCount(), 1u);
    const tb::Template& menu = library.reference("scenes/menu.json");
    EXPECT_FALSE(menu.loaded());
    tb::World world;
    world.platform().templates = &library;
    try {
        world.instantiate(menu);
        ADD_FAILURE() << "a broken template was copied";
    } catch (const tb::LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("scenes/menu.json: object menu/x: field \"posn\""),
                  std::string::npos)
            << e.what();
    }
    EXPECT_TRUE(world.roots().empty());
    std::ofstream(dir / "scenes" / "menu.json", std::ios::trunc) << R"({"name": "menu"})";
    EXPECT_EQ(world.instantiate(menu).name(), "menu") << "the fixed file loads on the next use";
    EXPECT_EQ(library.loadedCount(), 2u);
}

// Starting the game reads the start scene and the main menu only: no level, however many there
// are, costs anything before the child opens it.
TEST(Templates, StartingLoadsNoLevel) {
    Harness h;
    h.boot();
    auto& library = h.session().templates();
    for (int level = 0; level < 9; ++level)
        EXPECT_FALSE(library.reference("scenes/level" + std::to_string(level) + ".json").loaded())
            << level;
    EXPECT_FALSE(library.reference("scenes/selection.json").loaded());
    EXPECT_TRUE(library.reference("scenes/mainMenu.json").loaded());
    h.play("tap John\nwait 2.1\ntap cookingfun\nwait 2.1\nexpect screen LEVEL0\n");
    EXPECT_TRUE(library.reference("scenes/level0.json").loaded());
    EXPECT_FALSE(library.reference("scenes/level1.json").loaded());
}

namespace {
// Files that a web page has not fetched yet: on their way until arrive() is called.
class Delivery : public tb::AssetDelivery {
  public:
    std::set<std::string> onTheirWay;
    bool coming(const std::string& file) const override { return onTheirWay.count(file) > 0; }
    bool arrived(const std::string&) const override { return onTheirWay.empty(); }
    void askFirst(const std::string&) override {}
};
}  // namespace

// Where assets arrive while the game runs, a template whose sound is still on its way loads and
// plays on; the sound is decoded when it arrives, and a broken one then stops the game with its
// file, object and field, as at load. A file that is neither here nor on its way is missing.
TEST(Templates, AFileOnItsWayIsCheckedWhenItArrives) {
    registerGameComponents();
    tbtest::TempDir dir;
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "sound");
    std::ofstream(dir / "scenes" / "s.json")
        << R"({"name": "s", "children": [{"name": "voice", "components": [{"type": "AudioSource", "clip": "sound/late.ogg"}]}]})";
    tb::TemplateLibrary library(dir.path());
    library.setAssetCheck(tb::assetDecodingCheck(dir.path()));
    Delivery delivery;
    delivery.onTheirWay = {"sound/late.ogg"};
    library.setDelivery(&delivery);
    EXPECT_NO_THROW(library.load("scenes/s.json"));
    EXPECT_NO_THROW(library.checkArrived()) << "checked before it arrived";
    std::ofstream(dir / "sound" / "late.ogg") << "not a sound at all";
    delivery.onTheirWay.clear();
    try {
        library.checkArrived();
        ADD_FAILURE() << "a broken sound that arrived passed";
    } catch (const tb::LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("scenes/s.json: object s/voice: component AudioSource: field \"clip\""),
                  std::string::npos)
            << e.what();
    }
    EXPECT_NO_THROW(library.checkArrived()) << "a failure is reported once";
    std::ofstream(dir / "scenes" / "t.json")
        << R"({"name": "t", "components": [{"type": "AudioSource", "clip": "sound/never.ogg"}]})";
    EXPECT_THROW(library.load("scenes/t.json"), tb::LoadError);
}
