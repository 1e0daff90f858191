// The picture cache as a start of the game meets it: whatever sits where an entry should be costs
// one rebuild, never the start itself, under a memory limit that a 2 GiB claim would break, and a
// stop signal still stops the run.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/render/PictureCache.h"
#include "platform/render/Render.h"
#include "support/Harness.h"
#include "support/Program.h"

namespace fs = std::filesystem;
using tbtest::runProgram;
using tbtest::TempDir;

namespace {

// AddressSanitizer reserves terabytes of address space for its own books, so a build with it
// cannot run under a limit on address space; it plays the same starts without one.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// 1.2 GB of address space, in the KiB that `ulimit -v` counts.
const std::string kMemoryLimit = "ulimit -v 1171875 && ";

// The largest entry (the main menu's background at full size).
fs::path largestEntry(const fs::path& folder) {
    fs::path largest;
    uintmax_t most = 0;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".tbpic" && e.file_size() > most) {
            most = e.file_size();
            largest = e.path();
        }
    return largest;
}

// Whether the cache reads the entry at `file` as whole (and first, that it is a file at all).
bool readsAsWhole(const fs::path& file) {
    if (!fs::is_regular_file(fs::symlink_status(file))) return false;
    uint64_t content = 0;
    int w = 0, h = 0;
    if (std::sscanf(file.filename().c_str(), "%16" SCNx64 "-%dx%d", &content, &w, &h) != 3)
        return false;
    tb::usePictureCache(file.parent_path());
    const bool whole = tb::pictureCache::find(content, w, h).has_value();
    tb::usePictureCache({});
    return whole;
}

}  // namespace

TEST(ProgramCache, ADamagedEntryIsRebuiltOnTheNextStartUnderAMemoryLimit) {
    struct Case {
        const char* name;
        void (*damage)(const fs::path& entry);
        const char* run;  // how the second start is run and ended
        int status;
    };
    const Case cases[] = {
        {"a header claiming 2 GiB of packed pixels",
         [](const fs::path& p) {
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             const uint64_t claim = 0x7fffffff;
             f.seekp(40);
             f.write(reinterpret_cast<const char*>(&claim), sizeof claim);
         },
         "", 0},
        // Stopped by SIGTERM 3 s in; ended by SIGKILL 10 s later if the signal goes unheeded.
        {"a FIFO",
         [](const fs::path& p) {
             fs::remove(p);
             ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
         },
         "timeout --preserve-status -s TERM -k 10 3", 143},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string env = "SDL_VIDEODRIVER=dummy XDG_CACHE_HOME=" + (dir / "cache").string();
        const std::string args =
            "--windowed --quit-after 1 --prefs " + (dir / "prefs.json").string();
        const auto first = runProgram(args, env);
        ASSERT_EQ(first.status, 0) << first.err;
        const fs::path entry = largestEntry(dir / "cache" / "tumblebrook" / "pictures");
        ASSERT_TRUE(readsAsWhole(entry)) << entry;
        c.damage(entry);
        const std::string limit = kAddressSanitizer ? "" : kMemoryLimit;
        const auto second = runProgram(
            *c.run ? "--windowed --quit-after 60 --prefs " + (dir / "prefs.json").string() : args,
            limit + env + " " + c.run);
        EXPECT_EQ(second.status, c.status) << second.err;
        EXPECT_TRUE(readsAsWhole(entry)) << "rebuilt: " << entry;
    }
}
