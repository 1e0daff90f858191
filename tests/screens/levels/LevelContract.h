#pragma once
// What --check says of a level's scene broken in one place: each level's contract test is a
// table of breaks, each with the lines --check must print for it, and nothing else.
#include <gtest/gtest.h>

#include <string>

namespace tbtest {

struct SceneBreak {
    const char* what;    // the case's name
    const char* from;    // its first occurrence in the scene file is replaced...
    const char* to;      // ...by this
    const char* report;  // the lines --check prints, after the prefix, one per '\n'
};

// Checks `scene` (a file under assets/scenes/) with the break made, alone with the burst
// templates. Succeeds when --check prints exactly the report's lines, each after `prefix`.
::testing::AssertionResult reportsExactly(const std::string& scene, const std::string& prefix,
                                          const SceneBreak& b);
// The shipped scene, checked alone, has no problem.
::testing::AssertionResult passesCheck(const std::string& scene);

}  // namespace tbtest
