// Animation players: clip files, what a clip animates, once and looping, events, and when a
// player starts from the beginning.
#include <fstream>

#include "engine/motion/Animator.h"
#include "support/Harness.h"
#include "support/Probe.h"

using tb::Vec3;
using tbtest::Harness;
using tbtest::Probe;
using tbtest::TempDir;

namespace {

class Animation : public ::testing::Test {
  protected:
    void SetUp() override {
        tbtest::registerProbe();
        Probe::log().clear();
        std::filesystem::create_directories(dir / "anim");
        std::filesystem::create_directories(dir / "art");
        for (const char* pic : {"star.svg", "sparkle.svg"})
            std::filesystem::copy_file(tbtest::assetsDir() / "art/common" / pic, dir / "art" / pic);
        h = std::make_unique<Harness>(dir.path());
    }
    void clip(const std::string& name, const std::string& json) {
        std::ofstream(dir / "anim" / name) << json;
    }
    // A figure with an arm and a lamp, carrying a player of `clipName`.
    tb::GameObject& figure(const std::string& clipName, bool enabled = true) {
        auto& o = h->spawn(R"({"name": "figure", "pos": [10, 20], "components": [
              {"type": "Probe", "label": "figure"},
              {"type": "Animator", "clip": "anim/)" +
                           clipName + R"(", "enabled": )" + (enabled ? "true" : "false") + R"(}],
            "children": [
              {"name": "arm", "components": [{"type": "Image", "sprite": "art/star.svg"}]},
              {"name": "lamp", "children": [{"name": "bulb"}]}]})");
        return o;
    }
    int count(const std::string& entry) const {
        return static_cast<int>(std::count(Probe::log().begin(), Probe::log().end(), entry));
    }
    TempDir dir;
    std::unique_ptr<Harness> h;
};

const char* kWave = R"({
  "length": 1,
  "tracks": [
    {"property": "position", "keys": [[0, [0, 0]], [1, [100, -40]]]},
    {"property": "scale", "keys": [[0, 1], [1, 2]]},
    {"path": "arm", "property": "rotation", "ease": "easeInQuad", "keys": [[0, 0], [1, 90]]},
    {"path": "arm", "property": "alpha", "keys": [[0, 255], [1, 0]]},
    {"path": "arm", "property": "sprite", "keys": [[0, "art/star.svg"], [0.5, "art/sparkle.svg"]]},
    {"path": "lamp/bulb", "property": "active", "keys": [[0, true], [0.5, false]]}
  ],
  "events": [{"time": 1, "call": "ping"}]
})";

}  // namespace

TEST_F(Animation, PlaysEveryKindOfTrackOnTheObjectAndOnChildrenByPath) {
    clip("wave.json", kWave);
    auto& o = figure("wave.json");
    auto& arm = o.child(0);
    auto& bulb = o.child(1).child(0);
    h->run(0.5);  // enabled as it was made: the clip counts from that frame
    EXPECT_NEAR(o.transform().localPosition.x, 60, 1e-3);
    EXPECT_NEAR(o.transform().localPosition.y, 0, 1e-3);
    EXPECT_NEAR(o.transform().localScale.z, 1.5f, 1e-5);
    EXPECT_NEAR(arm.transform().localEuler.z, 90 * 0.25f, 1e-3);
    EXPECT_EQ(arm.getComponent<tb::Image>().color.a, 128);
    EXPECT_EQ(arm.getComponent<tb::Image>().sprite, "art/sparkle.svg");
    EXPECT_FALSE(bulb.activeSelf());
    EXPECT_EQ(count("figure:ping"), 0);
    h->run(0.5);
    EXPECT_EQ(o.transform().localPosition, (Vec3{110, -20, 0}));
    EXPECT_EQ(arm.getComponent<tb::Image>().color.a, 0);
    EXPECT_EQ(count("figure:ping"), 1);
    // A clip that plays once stays on its last frame.
    o.transform().localScale = {5, 5, 5};
    h->run(1);
    EXPECT_EQ(o.transform().localScale, (Vec3{5, 5, 5}));
    EXPECT_EQ(count("figure:ping"), 1);
    EXPECT_EQ(o.getComponent<tb::Animator>().clipTime(), 1.0);
}

TEST_F(Animation, ALoopingClipWrapsAndFiresItsEventsOncePerPass) {
    clip("bob.json", R"({"length": 1, "loop": true,
        "tracks": [{"property": "position", "keys": [[0, [0, 0]], [0.5, [0, 10]], [1, [0, 0]]]}],
        "events": [{"time": 0, "call": "ping"}, {"time": 0.5, "call": "touchOther"}]})");
    auto& o = figure("bob.json");
    h->run(2.25);
    EXPECT_EQ(count("figure:ping"), 3);         // at 0, 1 and 2 s
    EXPECT_EQ(count("figure:touch-begin"), 2);  // at 0.5 and 1.5 s; each fails alone, silently
    EXPECT_NEAR(o.transform().localPosition.y, 25, 1e-3);
}

TEST_F(Animation, EnablingStartsFromTheBeginningAndTheBaseStaysWhereItFirstWas) {
    clip(
        "slide.json",
        R"({"length": 1, "tracks": [{"property": "position", "keys": [[0, [0, 0]], [1, [60, 0]]]}]})");
    auto& o = figure("slide.json", false);
    auto& player = o.getComponent<tb::Animator>();
    h->run(1);
    EXPECT_EQ(o.transform().localPosition.x, 10);  // a disabled player plays nothing
    player.setEnabled(true);
    h->run(0.5);
    EXPECT_NEAR(o.transform().localPosition.x, 40, 1e-3);
    player.setEnabled(false);
    h->run(1);
    EXPECT_NEAR(o.transform().localPosition.x, 40, 1e-3);  // held where it was
    player.setEnabled(true);
    h->world().step();
    EXPECT_NEAR(o.transform().localPosition.x, 11, 1e-3);  // from the start again, same base
    h->run(1);
    EXPECT_NEAR(o.transform().localPosition.x, 70, 1e-3);
    o.setActive(false);
    o.setActive(true);
    h->world().step();
    EXPECT_NEAR(o.transform().localPosition.x, 11, 1e-3);  // showing the object replays it too
}

struct BadClip {
    const char* name;
    std::string text;
    const char* says;
};

std::string repeated(const std::string& part, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += part;
    return s;
}

void PrintTo(const BadClip& c, std::ostream* os) {
    *os << c.name;
}

class BadClips : public ::testing::TestWithParam<BadClip> {};

TEST_P(BadClips, AreRejectedWithAReason) {
    try {
        tb::AnimationClip::parse("anim/x.json", GetParam().text);
        FAIL() << "parsed";
    } catch (const tb::LoadError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().says), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("anim/x.json"), std::string::npos) << e.what();
        EXPECT_LT(std::string(e.what()).size(), 300u) << "quotes only a little: " << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadClips,
    ::testing::Values(
        BadClip{"syntax", R"({"tracks": [)", "anim/x.json:1:13: syntax error"},
        BadClip{"unknownField", R"({"lenght": 1})", "unknown field \"lenght\""},
        BadClip{"unknownProperty", R"({"tracks": [{"property": "colour", "keys": [[0, 1]]}]})",
                "property"},
        BadClip{"noKeys", R"({"tracks": [{"property": "scale", "keys": []}]})", "keys"},
        BadClip{"badKey", R"({"tracks": [{"property": "scale", "keys": [[-1, 1]]}]})",
                "time of 0 or more"},
        BadClip{"mixedForms",
                R"({"tracks": [{"property": "scale", "keys": [[0, 1], [1, [1, 2]]]}]})",
                "same form"},
        BadClip{"alphaRange", R"({"tracks": [{"property": "alpha", "keys": [[0, 300]]}]})",
                "0 to 255"},
        BadClip{"unknownEase",
                R"({"tracks": [{"property": "scale", "ease": "wobbly", "keys": [[0, 1]]}]})",
                "unknown easing"},
        BadClip{"badEvent", R"({"events": [{"time": 1}]})", "an event is"},
        BadClip{"numberTooLarge", R"({"length": 1e999})", "1e999"},
        BadClip{"deep",
                R"({"tracks": [{"property": "scale", "keys": [[0, )" + repeated("[", 100000) +
                    repeated("]", 100000) + "]]}]}",
                "nested more than 100 levels deep, at /tracks/0/keys/0/1/0/"},
        BadClip{"hugeEase",
                R"({"tracks": [{"property": "scale", "ease": [)" + repeated("7, ", 100000) +
                    R"(7], "keys": [[0, 1]]}]})",
                "unknown easing [7, 7"},
        // Numbers kept as floats: finite as written, infinite as a float.
        BadClip{"valueBeyondFloat",
                R"({"tracks": [{"property": "position", "keys": [[0, [0, 1e39]]]}]})", "1e+39"},
        BadClip{"scalarBeyondFloat",
                R"({"tracks": [{"property": "scale", "keys": [[0, -1e300]]}]})", "too large"},
        BadClip{"timeBeyondFloat", R"({"tracks": [{"property": "scale", "keys": [[1e39, 1]]}]})",
                "too large"},
        BadClip{"lengthBeyondFloat", R"({"length": 1e39})", "too large"},
        BadClip{"eventBeyondFloat", R"({"events": [{"time": 1e39, "call": "x"}]})", "too large"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Animation, CheckNamesWhatAClipCannotReach) {
    clip("broken.json", R"({"tracks": [{"path": "leg", "property": "scale", "keys": [[0, 1]]},
                                       {"path": "lamp", "property": "alpha", "keys": [[0, 1]]},
                                       {"path": "arm", "property": "sprite", "keys": [[0, "art/none.svg"]]}],
                            "events": [{"time": 0, "call": "noSuchMethod"}, {"time": 0, "call": "ping"}]})");
    auto& o = figure("broken.json");
    std::vector<std::string> reports;
    for (const auto& check : *tb::Registry::global().contracts("Animator"))
        check(o.getComponent<tb::Animator>(), [&](std::string m) { reports.push_back(m); });
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_NE(reports[0].find("no child \"leg\""), std::string::npos);
    EXPECT_NE(reports[1].find("no Image"), std::string::npos);
    EXPECT_NE(reports[2].find("art/none.svg"), std::string::npos);
    EXPECT_NE(reports[3].find("noSuchMethod"), std::string::npos);
}

TEST_F(Animation, ReachesUpToParentsAndTheirOtherChildren) {
    clip("reach.json", R"({"tracks": [
        {"path": "..", "property": "scale", "keys": [[0, 2]]},
        {"path": "../../shelf/cup", "property": "sprite", "keys": [[0, "art/sparkle.svg"]]},
        {"path": "../../shelf", "property": "active", "keys": [[0, false]]},
        {"path": "../../nothing", "property": "scale", "keys": [[0, 3]]}]})");
    auto& room = h->spawn(R"({"name": "room", "children": [
        {"name": "shelf", "children": [
            {"name": "cup", "components": [{"type": "Image", "sprite": "art/star.svg"}]}]},
        {"name": "box", "children": [
            {"name": "lid", "components": [{"type": "Animator", "clip": "anim/reach.json"}]}]}]})");
    h->run(0.1);
    EXPECT_EQ(room.child(1).transform().localScale, (Vec3{2, 2, 2}));
    EXPECT_EQ(room.child(0).child(0).getComponent<tb::Image>().sprite, "art/sparkle.svg");
    EXPECT_FALSE(room.child(0).activeSelf());
    EXPECT_EQ(room.transform().localScale,
              (Vec3{1, 1, 1}));  // a path that leads nowhere animates nothing
}
