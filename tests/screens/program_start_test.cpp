// Starting the program the way a family would: installed or copied anywhere and started from any
// folder, on a machine with no display, and asking it where it keeps its files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/Harness.h"
#include "support/Program.h"

namespace fs = std::filesystem;
using tbtest::runProgram;
using tbtest::TempDir;

namespace {

// The built program copied to `to` (made executable), as an install or a copied build folder.
fs::path copyProgram(const fs::path& to) {
    fs::create_directories(to.parent_path());
    fs::copy_file(TB_TEST_PROGRAM, to);
    return to;
}

void copyAssets(const fs::path& to) {
    fs::create_directories(to.parent_path());
    fs::copy(tbtest::assetsDir(), to, fs::copy_options::recursive);
}

bool hasGraphicsCard() {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/dev/dri", ec))
        if (e.path().filename().string().rfind("card", 0) == 0) return true;
    return false;
}

}  // namespace

// Each layout holds the program and the assets where that layout puts them; the program is
// started from an empty folder, so only its own location can lead it to them.
TEST(ProgramStart, FindsItsAssetsFromItsOwnLocationInEveryLayout) {
    struct Layout {
        const char* name;
        const char* program;
        const char* assets;
    };
    const Layout layouts[] = {
        {"installed", "usr/bin/tumblebrook", "usr/share/tumblebrook/assets"},
        {"copied build folder", "build/tumblebrook", "build/assets"},
    };
    for (const Layout& l : layouts) {
        TempDir dir;
        fs::create_directories(dir / "elsewhere");
        const auto program = copyProgram(dir / l.program);
        copyAssets(dir / l.assets);
        const auto r = runProgram("--check", "", dir / "elsewhere", program);
        EXPECT_EQ(r.status, 0) << l.name << "\n" << r.out << r.err;
    }
}

TEST(ProgramStart, StartedThroughPathFindsTheInstalledAssets) {
    TempDir dir;
    copyProgram(dir / "usr/bin/tumblebrook");
    copyAssets(dir / "usr/share/tumblebrook/assets");
    fs::create_directories(dir / "elsewhere");
    // The command line holds only the bare name, so the program must ask where it really is.
    const auto r = runProgram("--check", "PATH='" + (dir / "usr/bin").string() + ":/usr/bin:/bin'",
                              dir / "elsewhere", "tumblebrook");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
}

// A program with no assets of its own does not fall back on the source tree it was built from:
// an installed copy must never depend on the machine that built it.
TEST(ProgramStart, WithoutAssetsOfItsOwnItSaysSoAndStops) {
    TempDir dir;
    const auto program = copyProgram(dir / "bin/tumblebrook");
    const auto r = runProgram("--check", "", dir.path(), program);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("cannot find the assets folder"), std::string::npos) << r.err;
}

// An ssh session or a server: nothing says where a display is, or what is named is not there
// and SDL would quietly fall back to drawing offscreen. Nothing is left in the user's folders.
TEST(ProgramStart, WithNoDisplayItPrintsOneLineAndFails) {
    if (hasGraphicsCard()) GTEST_SKIP() << "this machine could show the game on its console";
    TempDir runtime, home;
    const std::string noDesktop =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_DATA_HOME "
        "-u XDG_CACHE_HOME -u XDG_CONFIG_HOME HOME='" +
        home.path().string() + "'";
    const std::string cases[] = {
        noDesktop,
        noDesktop + " DISPLAY=:19999 XDG_RUNTIME_DIR='" + runtime.path().string() + "'",
    };
    for (const std::string& env : cases) {
        // Were it to run unseen after all, it stops by itself and the test fails instead of
        // hanging.
        const auto r = runProgram("--quit-after 5", env);
        EXPECT_NE(r.status, 0) << env;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << env << "\n" << r.err;
        EXPECT_NE(r.err.find("no display"), std::string::npos) << env << "\n" << r.err;
        EXPECT_NE(r.err.find("--headless --script"), std::string::npos) << env << "\n" << r.err;
        EXPECT_EQ(r.out, "") << env;
        EXPECT_TRUE(fs::is_empty(home.path()))
            << env << ": " << fs::begin(fs::recursive_directory_iterator(home.path()))->path();
    }
}

TEST(ProgramStart, HelpNamesTheFoldersTheXdgRulesGive) {
    const auto r =
        runProgram("--help", "XDG_DATA_HOME=/srv/kid/data XDG_CACHE_HOME=/srv/kid/cache");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("/srv/kid/data/tumblebrook/prefs.json"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("/srv/kid/cache/tumblebrook"), std::string::npos) << r.out;
    // Without the variables the folders are the usual ones under the home folder.
    const auto home = runProgram("--help", "env -u XDG_DATA_HOME -u XDG_CACHE_HOME HOME=/home/kid");
    EXPECT_NE(home.out.find("/home/kid/.local/share/tumblebrook/prefs.json"), std::string::npos)
        << home.out;
    EXPECT_NE(home.out.find("/home/kid/.cache/tumblebrook"), std::string::npos) << home.out;
}

// The playthrough the package check plays from an unpacked .deb, here on the build, so a change
// to a screen that breaks it shows up with the other tests rather than only when packaging.
TEST(ProgramStart, ThePackagePlaythroughPlays) {
    TempDir dir;
    const auto script = tbtest::assetsDir().parent_path() / "tools/package/playthrough.txt";
    const auto r = runProgram("--headless --script " + script.string(), "", dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir / "LEVEL8.png"));
}
