#pragma once
// What --check says of a level's scene broken in one place: each level's contract test is a
// table of breaks, each with the lines --check must print for it, and nothing else. The tables
// are cases of one suite, LevelContract (level_contracts_test.cpp); a level's file instantiates
// it with its own table:
//
//   INSTANTIATE_TEST_SUITE_P(dinnerTime, LevelContract,
//                            tbtest::breaksOf(shell::GameScene::LEVEL3, kBreaks),
//                            tbtest::breakName);
#include <gtest/gtest.h>

#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "shell/GameScene.h"

namespace tbtest {

struct SceneBreak {
    std::string what;    // the case's name
    std::string from;    // its first occurrence in the scene file is replaced...
    std::string to;      // ...by this
    std::string report;  // the lines --check prints, after the prefix, one per '\n'
};
// The most common breaks: an object shown from the start that the level keeps hidden until its
// step, or hidden where the level needs it shown. `entry` is the start of the object's entry in
// the scene, up to where its "active": false stands (or would stand); `object` is the object as
// --check words it, "cleanWater (cleanWater)".
SceneBreak shownAtStart(const char* what, const std::string& entry, const std::string& object);
SceneBreak hiddenAtStart(const char* what, const std::string& entry, const std::string& object);

// A level's scene as --check speaks of it: the file under assets/scenes/ ("level3.json") and
// what comes before each of its reports ("object level3: dinnerTime: ").
struct LevelScene {
    std::string file;
    std::string prefix;
};
LevelScene sceneOf(shell::GameScene level);

// One case of the suite: a break made in a level's scene.
struct LevelBreak {
    shell::GameScene level;
    SceneBreak b;
};
// Every break of a level's table, as cases of the suite.
inline auto breaksOf(shell::GameScene level, std::span<const SceneBreak> breaks) {
    std::vector<LevelBreak> cases;
    for (const SceneBreak& b : breaks) cases.push_back({level, b});
    return ::testing::ValuesIn(cases);
}
// The case's name in the test's: the break's own.
std::string breakName(const ::testing::TestParamInfo<LevelBreak>& info);
void PrintTo(const LevelBreak& c, std::ostream* out);

// Checks `scene` (a file under assets/scenes/) with the break made, alone with the burst
// templates. Succeeds when --check prints exactly the report's lines, each after `prefix`.
::testing::AssertionResult reportsExactly(const std::string& scene, const std::string& prefix,
                                          const SceneBreak& b);
// The shipped scene, checked alone, has no problem.
::testing::AssertionResult passesCheck(const std::string& scene);

}  // namespace tbtest

// The suite of every level's table of breaks.
class LevelContract : public ::testing::TestWithParam<tbtest::LevelBreak> {};
