// The include check CI runs over src/: the game's own tree passes, and an include that points up
// a layer, across to a side-by-side layer or up the engine's folders is caught and named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/Program.h"

namespace {

namespace fs = std::filesystem;

// Runs the include check as a separate program over a source tree and reads its exit status and
// output. One test gives it the game's own tree, which must pass. The other builds a small tree
// for each case with a single wrong include, and expects status 1, that include named with its
// reason, and a count of one.
tbtest::ProgramRun checkLayers(const fs::path& src) {
    return tbtest::runProgram(src.string(), "", {}, "bash " TB_TEST_LAYER_CHECK);
}

void write(const fs::path& file, const std::string& text) {
    // An output stream does not create folders, so they are made first. The stream is a temporary
    // and closes at the end of its statement, so the file is complete before the check reads it.
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(Layers, TheGamesOwnIncludesPointDown) {
    const auto run = checkLayers(fs::path(TB_TEST_ASSETS_DIR).parent_path() / "src");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
}

struct WrongInclude {
    // Also used as the folder name and the test name, so it must be unique and hold only
    // characters a test name allows.
    const char* name;
    const char* file;
    const char* header;
    const char* why;
};

class LayersCatch : public ::testing::TestWithParam<WrongInclude> {};

TEST_P(LayersCatch, AnIncludeThatPointsUp) {
    const auto& c = GetParam();
    const fs::path src = fs::path(::testing::TempDir()) / ("layers-" + std::string(c.name)) / "src";
    // Clears what an earlier run left behind; an old wrong file would raise the count above one.
    fs::remove_all(src.parent_path());
    // Every header the cases name exists, so only the direction decides.
    for (const char* h : {"engine/core/Errors.h", "engine/scene/World.h", "platform/render/Render.h",
                          "shell/NavigationManager.h", "toolkit/Hint.h", "menus/MAINMENU.h",
                          "levels/LevelController.h", "engine/Engine.h"})
        write(src / h, "#pragma once\n");
    // An include within the same folder is allowed, so this file must not add to the count.
    write(src / "engine/core/Fine.cpp", "#include \"engine/core/Errors.h\"\n");
    write(src / c.file, std::string("#include <vector>\n#include \"") + c.header + "\"\n");
    const auto run = checkLayers(src);
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    // For engineToKit this looks for: engine/core/A.h:2: includes "toolkit/Hint.h" (engine is
    // below toolkit).
    EXPECT_NE(run.out.find(std::string(c.file) + ":2: includes \"" + c.header + "\" (" + c.why + ")"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("1 include(s) point up the layers"), std::string::npos) << run.out;
}

// The last case reaches engine/scene/World.h through a path relative to engine/core, so it must be
// caught like coreToScene, with the path reported as it was written.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayersCatch,
    ::testing::Values(
        WrongInclude{"engineToPlatform", "engine/scene/A.cpp", "platform/render/Render.h",
                     "engine is below platform"},
        WrongInclude{"engineToKit", "engine/core/A.h", "toolkit/Hint.h", "engine is below toolkit"},
        WrongInclude{"platformToLevels", "platform/render/A.cpp", "levels/LevelController.h",
                     "platform is below levels"},
        WrongInclude{"shellToKit", "shell/A.cpp", "toolkit/Hint.h", "shell is below toolkit"},
        WrongInclude{"menusToLevels", "menus/A.cpp", "levels/LevelController.h",
                     "menus and levels stand side by side"},
        WrongInclude{"coreToScene", "engine/core/A.cpp", "engine/scene/World.h",
                     "a folder of engine includes one above it"},
        WrongInclude{"folderToFace", "engine/scene/A.cpp", "engine/Engine.h",
                     "a folder of engine includes one above it"},
        WrongInclude{"besideTheFile", "engine/core/A.cpp", "../scene/World.h",
                     "a folder of engine includes one above it"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
