// The preference file: survives restarts and crashes; a broken one is set aside.
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "support/Harness.h"

using tbtest::TempDir;


TEST(Prefs, AbsentKeysReadZeroAndWritesSurviveARestart) {
    TempDir dir;
    const auto file = dir / "sub" / "prefs.json";
    {
        tb::PrefStore store(file);
        EXPECT_EQ(store.getInt("John"), 0);
        store.setInt("John", 1);
        store.setInt("cookingfun", 1);
        store.setInt("Malica", -7);
    }
    tb::PrefStore again(file);
    EXPECT_EQ(again.getInt("John"), 1);
    EXPECT_EQ(again.getInt("cookingfun"), 1);
    EXPECT_EQ(again.getInt("Malica"), -7);
    EXPECT_EQ(again.getInt("Jenny"), 0);
}

TEST(Prefs, BrokenFileIsSetAsideAndTheStoreStartsEmpty) {
    for (const char* content : {"{not json", "[1,2]", "{\"John\": \"yes\"}", "{\"John\": 1.5}", "{\"John\": 99999999999}"}) {
        TempDir dir;
        const auto file = dir / "prefs.json";
        std::ofstream(file) << content;
        tb::PrefStore store(file);
        EXPECT_EQ(store.getInt("John"), 0) << content;
        ASSERT_TRUE(store.setAside()) << content;
        EXPECT_EQ(tbtest::slurp(*store.setAside()), content);
        store.setInt("John", 1);
        EXPECT_EQ(tb::PrefStore(file).getInt("John"), 1) << "the store writes a fresh file";
    }
}

TEST(Prefs, SettingAsideNeverOverwritesAnEarlierBrokenFile) {
    TempDir dir;
    const auto file = dir / "prefs.json";
    std::ofstream(file) << "first";
    tb::PrefStore one(file);
    std::ofstream(file) << "second";
    tb::PrefStore two(file);
    EXPECT_EQ(tbtest::slurp(*one.setAside()), "first");
    EXPECT_EQ(tbtest::slurp(*two.setAside()), "second");
    EXPECT_NE(*one.setAside(), *two.setAside());
}

TEST(Prefs, AProcessKilledWhileWritingLeavesTheLastCompleteFile) {
    TempDir dir;
    const auto file = dir / "prefs.json";
    tb::PrefStore(file).setInt("cookingfun", 1);
    // A child writes as fast as it can and is killed at a random moment; the file must always
    // parse and hold the level finished before.
    for (int round = 0; round < 5; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            tb::PrefStore store(file);
            for (int i = 0;; ++i) store.setInt("counter", i);
        }
        usleep(20000 + round * 7000);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        tb::PrefStore after(file);
        EXPECT_FALSE(after.setAside()) << "the file was left broken";
        EXPECT_EQ(after.getInt("cookingfun"), 1);
    }
}

TEST(Prefs, EveryWriteShowsInTheTrace) {
    tbtest::Harness h;
    h.prefs().setInt("dogFeeding", 1);
    EXPECT_EQ(h.events("pref"), (std::vector<std::string>{"dogFeeding 1"}));
}
