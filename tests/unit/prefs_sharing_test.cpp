// Copies of the game sharing one save: a write changes only what that copy set; every other key
// keeps what the file holds.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/core/Files.h"
#include "engine/save/PrefFile.h"
#include "support/Harness.h"

using tbtest::TempDir;

namespace {

// Writer w's key number k.
std::string keyOf(int w, int k) {
    std::string key(1, 'w');
    key += std::to_string(w);
    key += 'k';
    key += std::to_string(k);
    return key;
}

}  // namespace

TEST(PrefsSharing, ACopyThatStartedEarlierKeepsWhatAnotherCopySavedSince) {
    TempDir dir;
    const auto file = dir / "prefs.json";
    tb::PrefStore(file).setInt("John", 1);
    tb::PrefStore waiting(file);  // started, and waits on the main menu
    tb::PrefStore playing(file);
    playing.setInt("cookingfun", 1);
    waiting.setInt("Jenny", 1);
    waiting.setInt("John", 0);
    EXPECT_EQ(waiting.getInt("cookingfun"), 1)
        << "the selection screen shows the other copy's level";
    tb::PrefStore after(file);
    EXPECT_EQ(after.getInt("cookingfun"), 1);
    EXPECT_EQ(after.getInt("Jenny"), 1);
    EXPECT_EQ(after.getInt("John"), 0) << "a key this copy set wins over what it read at start";
}

TEST(PrefsSharing, ConcurrentWritersLoseNoKeyAndNeverLeaveABrokenFile) {
    TempDir dir;
    const auto file = dir / "prefs.json";
    constexpr int kWriters = 4, kKeys = 60;
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            tb::PrefStore store(file);
            for (int k = 0; k < kKeys; ++k) store.setInt(keyOf(w, k), k + 1);
            _exit(store.finish() ? 0 : 1);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const auto saved = tb::parseSavedValues(tbtest::slurp(file));
    ASSERT_FALSE(saved.broken) << *saved.broken;
    EXPECT_EQ(saved.values.size(), static_cast<size_t>(kWriters * kKeys));
    for (int w = 0; w < kWriters; ++w)
        for (int k = 0; k < kKeys; ++k) {
            const std::string key = keyOf(w, k);
            auto it = saved.values.find(key);
            ASSERT_NE(it, saved.values.end()) << key << " was lost";
            EXPECT_EQ(it->second, k + 1) << key;
        }
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".broken"));
}

TEST(PrefsSharing, ASaveHeldUpByAStuckCopyIsMadeWithTheNextChangeOrAtTheEnd) {
    TempDir dir;
    const auto file = dir / "prefs.json";
    const auto lockFile = file.string() + ".lock";
    std::optional<tb::PrefStore> store;
    store.emplace(file);
    std::string error;
    {
        auto stuck = tb::files::FileLock::take(lockFile, std::chrono::milliseconds(0), error);
        ASSERT_TRUE(stuck) << error;
        store->setInt("cookingfun", 1);
        EXPECT_EQ(store->unsaved(), 1u);
        EXPECT_EQ(store->getInt("cookingfun"), 1) << "the game goes on with what the child did";
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_NE(store->problem().find("another copy of the game holds " + lockFile),
                  std::string::npos)
            << store->problem();
    }
    store->setInt("John", 1);
    EXPECT_EQ(store->unsaved(), 0u);
    EXPECT_EQ(store->problem(), "");
    EXPECT_EQ(tb::PrefStore(file).getInt("cookingfun"), 1);
    {
        auto stuck = tb::files::FileLock::take(lockFile, std::chrono::milliseconds(0), error);
        ASSERT_TRUE(stuck) << error;
        store->setInt("dogFeeding", 1);
    }
    store.reset();
    EXPECT_EQ(tb::PrefStore(file).getInt("dogFeeding"), 1) << "saved when the store closed";
}

// A copy stopped while it holds the save's lock (in a debugger, say, or suspended by Ctrl-Z).
TEST(PrefsSharing, ACopyStuckHoldingTheSaveNeverHoldsUpAFrameAndItsSaveLandsOnceItLetsGo) {
    TempDir dir;
    const auto file = dir / "prefs.json";
    tbtest::Harness h(tbtest::assetsDir(), file);
    h.boot();
    std::string error;
    auto stuck =
        tb::files::FileLock::take(file.string() + ".lock", std::chrono::milliseconds(0), error);
    ASSERT_TRUE(stuck) << error;
    const auto before = std::chrono::steady_clock::now();
    h.play("tap John\nwait 0.5\n");
    // Waiting for the lock in the frame once took three seconds for each key of the choice.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(1500));
    EXPECT_EQ(h.prefs().getInt("John"), 1) << "the game goes on with what the child did";
    EXPECT_GT(h.prefs().unsaved(), 0u);
    stuck.reset();
    // No new change comes; the frames that follow save it.
    for (int i = 0; i < 200 && h.prefs().unsaved() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        h.world().step();
    }
    EXPECT_EQ(h.prefs().unsaved(), 0u);
    EXPECT_EQ(tb::PrefStore(file).getInt("John"), 1);
}

// What a tab of the web page does when another tab stored progress, or when it comes to the front.
TEST(PrefsSharing, AReloadTakesInWhatAnotherCopySavedAndKeepsWhatThisOneHasNotSavedYet) {
    TempDir dir;
    const auto file = dir / "prefs.json";
    tb::PrefStore here(file);
    tb::PrefStore(file).setInt("dogFeeding", 1);
    std::string error;
    auto stuck =
        tb::files::FileLock::take(file.string() + ".lock", std::chrono::milliseconds(0), error);
    ASSERT_TRUE(stuck) << error;
    here.setInt("John", 1);
    ASSERT_EQ(here.unsaved(), 1u);
    EXPECT_EQ(here.getInt("dogFeeding"), 0);
    here.reload();
    EXPECT_EQ(here.getInt("dogFeeding"), 1);
    EXPECT_EQ(here.getInt("John"), 1);
    EXPECT_EQ(here.unsaved(), 1u);
}

TEST(PrefsSharing, ASaveBrokenWhileTheGameRanIsSetAsideAndReplacedByWhatTheGameKnows) {
    TempDir dir;
    const auto file = dir / "prefs.json";
    tb::PrefStore store(file);
    store.setInt("cookingfun", 1);
    std::ofstream(file) << "{oops";
    store.setInt("John", 1);
    EXPECT_EQ(tbtest::slurp(file.string() + ".broken"), "{oops");
    tb::PrefStore after(file);
    EXPECT_EQ(after.getInt("cookingfun"), 1);
    EXPECT_EQ(after.getInt("John"), 1);
}
