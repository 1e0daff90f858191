// Scene data: what loads, and how broken data is reported (one line: file, object, field).
#include <fstream>
#include <set>

#include "support/Harness.h"
#include "support/Probe.h"

using tbtest::Harness;

namespace {

struct BadScene {
    const char* name;
    std::string json;
    std::vector<std::string> mustSay;
};

void PrintTo(const BadScene& c, std::ostream* os) {
    *os << c.name;
}

std::string repeated(const std::string& part, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += part;
    return s;
}

// A field value nested `depth` arrays deep, and a file of `depth` objects each the only child of
// the one before.
std::string deepValue(int depth) {
    return R"({"name": "r", "components": [{"type": "Probe", "label": )" + repeated("[", depth) +
           repeated("]", depth) + "}]}";
}
std::string deepChildren(int depth) {
    return repeated(R"({"name": "n", "children": [)", depth) + R"({"name": "leaf"})" +
           repeated("]}", depth);
}
std::string withPos(const std::string& node) {
    return R"({"name": "r", "children": [{"name": "a", )" + node + "}]}";
}
std::string withComponent(const std::string& component) {
    return R"({"name": "r", "children": [{"name": "a", "components": [)" + component + "]}]}";
}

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
        EXPECT_LT(m.size(), 300u) << "a message quotes only a little of what it refuses: " << m;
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
        BadScene{"numberTooLarge", R"({"name": "r", "pos": [1e999, 0]})", {"scenes/bad.json", "1e999"}},
        // Nesting that would run the loader out of stack is refused as the file is read.
        BadScene{"deepFieldValue", deepValue(100000),
                 {"scenes/bad.json", "nested more than 100 levels", "/components/0/label/0/0/"}},
        BadScene{"deepChildren", deepChildren(20000),
                 {"scenes/bad.json", "nested more than 100 levels", "/children/0/children/0/"}},
        BadScene{"hugeValue",
                 R"({"name": "r", "components": [{"type": "Probe", "label": [)" +
                     repeated("123456789, ", 100000) + "0]}]}",
                 {"\"label\"", "expected a string, got [123456789"}},
        // Finite as written, infinite as the float the game keeps: refused, never handed on.
        BadScene{"posBeyondFloat", withPos(R"("pos": [-232, 1e39])"),
                 {"scenes/bad.json", "object r/a", "\"pos\"", "1e+39 is too large"}},
        BadScene{"posAtDoubleRange", withPos(R"("pos": [1e308, -1e308, 0])"),
                 {"object r/a", "\"pos\"", "1e+308 is too large"}},
        BadScene{"sizeBeyondFloat", withPos(R"("size": [100, -1e39])"), {"\"size\"", "too large"}},
        BadScene{"scaleBeyondFloat", withPos(R"("scale": 1e39)"), {"\"scale\"", "too large"}},
        BadScene{"rotBeyondFloat", withPos(R"("rot": [0, 0, 1e39])"), {"\"rot\"", "too large"}},
        BadScene{"floatField", withComponent(R"({"type": "Animator", "speed": 1e39})"),
                 {"object r/a", "Animator", "\"speed\"", "too large"}},
        BadScene{"vectorField", withComponent(R"({"type": "BoxCollider2D", "size": [1e39, 10]})"),
                 {"BoxCollider2D", "\"size\"", "too large"}},
        BadScene{"wholeNumberBeyondInt",
                 withComponent(R"({"type": "Canvas", "sortOrder": 18446744073709551615})"),
                 {"Canvas", "\"sortOrder\"", "expected a whole number"}},
        BadScene{"enumBeyondInt",
                 withComponent(R"({"type": "ActionManager", "actionType": 4294967297})"),
                 {"ActionManager", "\"actionType\"", "unknown value"}}),
    [](const auto& info) { return std::string(info.param.name); });

// --check names what it cannot read among the scene files, and checks the rest.
TEST(Templates, CheckReportsWhatTheScenesFolderHoldsThatCannotBeRead) {
    struct Case {
        const char* name;
        const char* link;    // under scenes/
        const char* target;  // what it points to
    };
    const Case cases[] = {
        {"a link to itself", "loop", "loop"},
        {"a scene linked to nowhere", "gone.json", "missing.json"},
    };
    registerGameComponents();
    for (const Case& c : cases) {
        tbtest::TempDir dir;
        std::filesystem::create_directories(dir / "scenes");
        std::ofstream(dir / "scenes" / "ok.json") << R"({"name": "ok"})";
        std::filesystem::create_symlink(c.target, dir / "scenes" / c.link);
        tb::TemplateLibrary library(dir.path());
        std::ostringstream out;
        EXPECT_EQ(tb::checkAssets(library, out), 1) << c.name << ": " << out.str();
        EXPECT_NE(out.str().find(std::string("scenes/") + c.link + ": cannot read: "),
                  std::string::npos)
            << c.name << ": " << out.str();
        EXPECT_NE(out.str().find("checked 1 templates"), std::string::npos) << out.str();
    }
}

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

// Every file the game ships under assets/ is one that --check reads and decodes: a scene, or an
// asset that a scene, a clip or the game itself names. (The notes beside them are not assets.)
TEST(Templates, CheckReadsEveryShippedFile) {
    registerGameComponents();
    const std::filesystem::path assets = tbtest::assetsDir();
    tb::TemplateLibrary library(assets);
    std::set<std::filesystem::path> read;
    const auto decoding = tb::assetDecodingCheck(assets);
    library.setAssetCheck({[&](const std::filesystem::path& file, tb::AssetKind kind) {
                               read.insert(file.lexically_normal());
                               decoding.check(file, kind);
                           },
                           decoding.prepare});
    std::ostringstream out;
    EXPECT_EQ(tb::checkGame(library, out), 0) << out.str();
    for (const std::string& scene : library.allTemplateFiles())
        read.insert((assets / scene).lexically_normal());
    std::vector<std::string> unread;
    for (const auto& e : std::filesystem::recursive_directory_iterator(assets)) {
        const std::string name = e.path().filename().string();
        const bool note = e.path().extension() == ".md" || name.ends_with(".LICENSE.txt");
        if (e.is_regular_file() && !note && !read.count(e.path().lexically_normal()))
            unread.push_back(e.path().lexically_relative(assets).generic_string());
    }
    EXPECT_TRUE(unread.empty()) << "never checked: " << testing::PrintToString(unread);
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
        EXPECT_NE(std::string(e.what()).find(
                      "scenes/s.json: object s/voice: component AudioSource: field \"clip\""),
                  std::string::npos)
            << e.what();
    }
    EXPECT_NO_THROW(library.checkArrived()) << "a failure is reported once";
    std::ofstream(dir / "scenes" / "t.json")
        << R"({"name": "t", "components": [{"type": "AudioSource", "clip": "sound/never.ogg"}]})";
    EXPECT_THROW(library.load("scenes/t.json"), tb::LoadError);
}
