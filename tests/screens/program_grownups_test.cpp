// The grown-ups' side of the program, played by headless scripts as a parent would: the star's
// page opens only through the parental gate, and the parents' corner's switches and "start
// afresh" hold across runs on one save. The gate's numbers come from the game's seeded random
// source, so a fresh headless run always asks the same ones first: seven, nine, one, then two,
// four, nine.
#include <fstream>

#include "shell/GameVersion.h"
#include "support/Harness.h"
#include "support/Program.h"

using tbtest::runProgram;
using tbtest::TempDir;

namespace {

std::string script(const TempDir& dir, const std::string& name, const std::string& text) {
    const auto p = dir / name;
    std::ofstream(p) << text;
    return p.string();
}

std::vector<std::string> linesOf(const std::string& text, const std::string& kind) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find(" " + kind + " ") != std::string::npos) out.push_back(line);
    return out;
}

}  // namespace

TEST(GrownUps, TheStarOpensThePublishersPageOnlyOnceTheGateIsPassed) {
    TempDir dir;
    const auto s = script(dir, "star.txt",
                          "wait 1\n"
                          "tap rateButton\n"
                          "expect active parentGate\n"
                          "wait 1\n"
                          "tap digit2\n"  // seven was asked
                          "wait 1\n"
                          "tap rateButton\n"
                          "tap digit2\ntap digit4\n"
                          "wait 1\n"
                          "tap digit9\n"
                          "wait 1\n"
                          "expect screen MAINMENU\n");
    const auto r = runProgram("--headless --trace --store-host store.example.org --script " + s);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto urls = linesOf(r.out, "url");
    ASSERT_EQ(urls.size(), 1u) << r.out;
    EXPECT_NE(urls[0].find(
                  "url https://store.example.org/store/apps/details?id=com.Wexlorin.Tumblebrook"),
              std::string::npos);
    // Only after the last of the right numbers.
    const size_t last = r.out.find("click digit9");
    ASSERT_NE(last, std::string::npos);
    EXPECT_GT(r.out.find(" url "), last);
}

TEST(GrownUps, TheParentsCornersSwitchesAndStartingAfreshHoldAcrossRuns) {
    TempDir dir;
    const std::string prefs = " --prefs " + (dir / "prefs.json").string();
    const std::string gate =
        "tap parentsButton\ntap digit7\ntap digit9\ntap digit1\nexpect screen PARENTS\n";
    // First run: the music goes off, then a child picks Jenny and finishes the cake.
    const auto first = runProgram(
        "--headless --trace" + prefs + " --script " +
        script(dir, "first.txt",
               "wait 1\n" + gate +
                   "tap musicSwitch\nexpect pref settings.musicOff 1\ntap homeButton\n"
                   "tap Jenny\nwait 2.1\ntap cookingfun\nwait 2.1\nexpect screen LEVEL0\n"
                   "tap homeButton\nexpect pref cookingfun 1\n"));
    ASSERT_EQ(first.status, 0) << first.err;
    const auto switched = linesOf(first.out, "audio");
    ASSERT_EQ(switched.size(), 1u) << first.out;
    EXPECT_NE(switched[0].find(" audio music off"), std::string::npos);
    EXPECT_NE(switched[0].rfind("t=0.000", 0), 0u) << "the music was on until the switch";

    // Second run: the music is off from the first frame; the progress goes only at the second yes.
    const auto second = runProgram(
        "--headless --trace" + prefs + " --script " +
        script(dir, "second.txt",
               "wait 1\n" + gate +
                   "expect active musicSwitch/1\nexpect active voiceSwitch/0\n"
                   "tap startAfreshButton\nexpect pref Jenny 1\nexpect pref cookingfun 1\n"
                   "tap confirmAfreshButton\nexpect pref Jenny 0\nexpect pref cookingfun 0\n"
                   "expect pref settings.musicOff 1\n"));
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(linesOf(second.out, "audio"), std::vector<std::string>{"t=0.000 audio music off"});
    const auto save = tbtest::slurp(dir / "prefs.json");
    EXPECT_NE(save.find("\"settings.musicOff\": 1"), std::string::npos) << save;
    EXPECT_NE(save.find("\"Jenny\": 0"), std::string::npos) << save;
}

TEST(GrownUps, VersionAndHelpSayWhatThisBuildIs) {
    const auto v = runProgram("--version");
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out, std::string("tumblebrook ") + shell::gameVersion() + "\n");
    const auto help = runProgram("--help");
    EXPECT_NE(help.out.find("--version"), std::string::npos);
    EXPECT_NE(help.out.find("--store-host HOST"), std::string::npos);
}
