#pragma once
// The game's version, as the build gives it (the project version in CMakeLists.txt): shown to
// grown-ups in the parents' corner and printed by --version.

namespace shell {

const char* gameVersion();

}  // namespace shell
