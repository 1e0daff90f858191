// The program itself: headless scripts, exit codes, the trace, the scene check.
#include "support/Program.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/Harness.h"

using tbtest::runProgram;
using tbtest::TempDir;

namespace {

std::string writeScript(const TempDir& dir, const std::string& text) {
    const auto p = dir / "script.txt";
    std::ofstream(p) << text;
    return p.string();
}

int countLines(const std::string& text, const std::string& needle) {
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(Program, HeadlessScriptWithTraceBootsOnceAndIgnoresBackOnTheMenu) {
    TempDir dir;
    const auto r = runProgram("--headless --trace --script " + writeScript(dir, "wait 1\nback\nexpect screen MAINMENU\n"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(countLines(r.out, "log Awake Called"), 1) << r.out;
    EXPECT_EQ(countLines(r.out, "screen MAINMENU"), 1) << r.out;
    EXPECT_EQ(r.out.rfind("t=0.000 log Awake Called", 0), 0u) << r.out;
}

TEST(Program, AFailingLineExitsOneNamingTheLine) {
    TempDir dir;
    const auto r = runProgram("--headless --script " + writeScript(dir, "wait 0.5\n\n# a comment\nexpect screen LEVEL3\n"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("script line 4: "), std::string::npos) << r.err;
}

TEST(Program, BadArgumentsPrintUsageAndExitTwo) {
    for (const char* args : {"--bogus", "--script", "--headless", "--script x.txt", "--assets /nonexistent --check"}) {
        const auto r = runProgram(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("tumblebrook"), std::string::npos) << args;
    }
}

// A screen's scene loads when it is first needed: a broken level stops the game, with one line
// naming it, when the child opens that level; --check finds it without playing.
TEST(Program, BrokenSceneDataExitsTwoWithOneLineWhenItsScreenIsNeeded) {
    TempDir dir;
    std::filesystem::copy(tbtest::assetsDir(), dir / "assets", std::filesystem::copy_options::recursive);
    std::ofstream(dir / "assets" / "scenes" / "level4.json") << "{ \"name\": \"level4\",\n \"components\": [ { \"type\": \"Canvas\", \"colour\": 1 } ] }";
    const auto check = runProgram("--check --assets " + (dir / "assets").string());
    EXPECT_EQ(check.status, 2);
    EXPECT_NE(check.out.find("scenes/level4.json: object level4: component Canvas: field \"colour\": unknown field"),
              std::string::npos)
        << check.out;
    const std::string assets = " --assets " + (dir / "assets").string() + " --script ";
    const auto elsewhere = runProgram(
        "--headless" + assets +
        writeScript(dir, "tap John\nwait 2.1\ntap cookingfun\nwait 2.1\nexpect screen LEVEL0\n"));
    EXPECT_EQ(elsewhere.status, 0) << elsewhere.err;
    const auto run =
        runProgram("--headless" + assets +
                   writeScript(dir, "tap John\nwait 2.1\ntap plantingTime\nwait 2.1\n"));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(countLines(run.err, "\n"), 1) << run.err;
    EXPECT_NE(run.err.find("scenes/level4.json: object level4: component Canvas: field \"colour\""),
              std::string::npos)
        << run.err;
}

TEST(Program, ABrokenPreferenceFileIsSetAsideWithAWarning) {
    TempDir dir;
    const auto prefs = dir / "prefs.json";
    std::ofstream(prefs) << "{\"John\": ";
    const auto r = runProgram("--headless --prefs " + prefs.string() + " --script " + writeScript(dir, "expect pref John 0\n"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("warning"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(prefs.string() + ".broken"));
}

TEST(Program, CheckPassesOnTheShippedAssets) {
    const auto r = runProgram("--check");
    EXPECT_EQ(r.status, 0) << r.out;
}

// --stats: at exit, the first frame's time and the frame-time percentiles of every frame run.
TEST(Program, StatsReportTheFirstFrameAndFrameTimesAtExit) {
    TempDir dir;
    const auto r = runProgram("--headless --stats --script " + writeScript(dir, "wait 1\n"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("stats: first frame "), std::string::npos) << r.err;
    // The launch frame and the script's 60.
    EXPECT_NE(r.err.find("stats: 61 frames: p50 "), std::string::npos) << r.err;
    for (const char* part : {", p95 ", ", p99 ", ", max ", "stats: peak memory "})
        EXPECT_NE(r.err.find(part), std::string::npos) << part << "\n" << r.err;
    const auto quiet = runProgram("--headless --script " + writeScript(dir, "wait 1\n"));
    EXPECT_EQ(quiet.err.find("stats:"), std::string::npos) << quiet.err;
}

// A broken picture is found when the screen that shows it is first needed, with its file named.
TEST(Program, ABrokenPictureOfALevelStopsTheGameWhenTheLevelOpens) {
    TempDir dir;
    std::filesystem::copy(tbtest::assetsDir(), dir / "assets",
                          std::filesystem::copy_options::recursive);
    std::ofstream(dir / "assets" / "art" / "broken.svg") << "<html>not a picture</html>";
    const auto level = dir / "assets" / "scenes" / "level4.json";
    auto scene =
        nlohmann::json::parse(tbtest::slurp(level), nullptr, true, /*ignore_comments=*/true);
    scene["children"].push_back(
        {{"name", "sticker"}, {"components", {{{"type", "Image"}, {"sprite", "art/broken.svg"}}}}});
    std::ofstream(level, std::ios::trunc) << scene.dump();
    const std::string args = "--headless --assets " + (dir / "assets").string() + " --script ";
    EXPECT_EQ(
        runProgram(args + writeScript(dir, "tap John\nwait 2.1\nexpect screen SELECTION\n")).status,
        0);
    const auto run =
        runProgram(args + writeScript(dir, "tap John\nwait 2.1\ntap plantingTime\nwait 2.1\n"));
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("scenes/level4.json: object level4/sticker"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("art/broken.svg"), std::string::npos) << run.err;
}
