// The program and a save it cannot make: a read-only folder, a full disk, a folder that is not
// there, another copy holding the save. The game plays on; the cause is said once, in its own
// words; the run ends with status 2, as --help says.
#include <chrono>
#include <cstdlib>
#include <fstream>

#include "engine/core/Files.h"
#include "support/Harness.h"
#include "support/Program.h"

using tbtest::runProgram;
using tbtest::TempDir;

namespace {

// Three taps' worth of changes, then the end of the script.
constexpr const char* kPlay =
    "wait 1\ntap John\nwait 2.1\ntap cookingfun\nwait 2.1\nwait 4.5\n"
    "tap homeButton\nwait 0.1\nexpect pref cookingfun 1\n";

std::string writeScript(const TempDir& dir) {
    const auto p = dir / "play.txt";
    std::ofstream(p) << kPlay;
    return p.string();
}

int count(const std::string& text, const std::string& needle) {
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++n;
    return n;
}

// Runs the program with a small file system of its own mounted at `where` first (a mount
// namespace, as an ordinary user may make one where the system allows it).
std::string withMount(const std::filesystem::path& where, const std::string& options,
                      const std::string& then = "true") {
    return "timeout -k 2 30 unshare -rm sh -c 'mount -t tmpfs -o " + options + " tmpfs " +
           where.string() + " && { " + then + "; } ; exec \"$0\" \"$@\"'";
}

bool canMountPrivately() {
    return std::system("unshare -rm sh -c 'mount -t tmpfs tmpfs /tmp' >/dev/null 2>&1") == 0;
}

// What a run that could not save must show: status 2, the cause once while playing and once at
// the end, never the cause of another error.
void expectUnsaved(const tbtest::ProgramRun& r, const std::string& cause) {
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(count(r.err, "warning: progress not saved: "), 1) << r.err;
    EXPECT_EQ(count(r.err, "tumblebrook: progress not saved: "), 1) << r.err;
    EXPECT_EQ(count(r.err, cause), 2) << r.err;
    if (cause.find("No such file") == std::string::npos) {
        EXPECT_EQ(r.err.find("No such file"), std::string::npos) << r.err;
    }
}

}  // namespace

TEST(ProgramSave, AReadOnlyOrFullFolderIsSaidOnceInItsOwnWordsAndEndsTheRunWithStatusTwo) {
    if (!canMountPrivately()) GTEST_SKIP() << "this machine does not let a test mount a folder";
    struct Case {
        const char* name;
        std::string options, fill;
        std::string save;  // inside the mounted folder
        const char* cause;
    };
    const Case cases[] = {
        {"a read-only home", "ro", "true", "prefs.json",
         "its folder is read-only (Read-only file system)"},
        {"a read-only home without the game's folder yet", "ro", "true",
         ".local/share/tumblebrook/prefs.json", "its folder is read-only (Read-only file system)"},
        {"a full disk", "size=16k", "head -c 65536 /dev/zero >FOLDER/filler 2>/dev/null",
         "prefs.json", "the disk is full (No space left on device)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto home = dir / "home";
        std::filesystem::create_directories(home);
        std::string fill = c.fill;
        if (auto at = fill.find("FOLDER"); at != std::string::npos)
            fill.replace(at, 6, home.string());
        const auto r = runProgram(
            "--headless --prefs " + (home / c.save).string() + " --script " + writeScript(dir),
            withMount(home, c.options, fill));
        expectUnsaved(r, c.cause);
    }
}

// The save's folder is a link to a disk that is not plugged in.
TEST(ProgramSave, AFolderThatIsNotThereIsSaidSo) {
    TempDir dir;
    std::filesystem::create_directory_symlink(dir / "usb-stick", dir / "saves");
    const auto r = runProgram("--headless --prefs " + (dir / "saves" / "prefs.json").string() +
                              " --script " + writeScript(dir));
    expectUnsaved(r, "its folder does not exist (No such file or directory)");
    EXPECT_FALSE(std::filesystem::exists(dir / "usb-stick")) << "the game made the missing disk";
}

// Another copy stopped while it holds the save: this one plays on without waiting, tries until its
// end and then says what it could not save.
TEST(ProgramSave, ASaveAnotherCopyKeepsLockedToTheEndIsSaidAndEndsTheRunWithStatusTwo) {
    TempDir dir;
    const auto prefs = dir / "prefs.json";
    std::string error;
    const auto stuck =
        tb::files::FileLock::take(prefs.string() + ".lock", std::chrono::milliseconds(0), error);
    ASSERT_TRUE(stuck) << error;
    const auto r =
        runProgram("--headless --prefs " + prefs.string() + " --script " + writeScript(dir),
                   "timeout -k 2 30");
    expectUnsaved(r, "another copy of the game holds " + prefs.string() + ".lock");
    EXPECT_FALSE(std::filesystem::exists(prefs));
}
