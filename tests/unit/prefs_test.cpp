// The save file: survives restarts and crashes; what cannot be trusted in it is left out or set
// aside, never read as something else.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "support/Harness.h"

using tbtest::TempDir;

namespace {

bool present(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::symlink_status(p, ec).type() != std::filesystem::file_type::not_found;
}

std::filesystem::path broken(const std::filesystem::path& file, int n = 1) {
    return file.string() + ".broken" + (n == 1 ? "" : std::to_string(n));
}

}  // namespace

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

TEST(Prefs, AFileThatIsNotAnObjectOfNumbersIsSetAsideAndTheStoreStartsEmpty) {
    const std::string tooLarge = "{\"John\": 1, \"pad\": \"" + std::string(1 << 20, 'x') + "\"}";
    for (const std::string& content :
         {std::string("{not json"), std::string("[1,2]"), std::string("7"),
          std::string("{\"John\": 1} trailing"), std::string(""),
          std::string("{\"John\": 1, \"x\": 1e999"), tooLarge}) {
        SCOPED_TRACE(content.substr(0, 30));
        TempDir dir;
        const auto file = dir / "prefs.json";
        std::ofstream(file) << content;
        tb::PrefStore store(file);
        EXPECT_EQ(store.getInt("John"), 0);
        EXPECT_FALSE(present(file));
        EXPECT_EQ(tbtest::slurp(broken(file)), content);
        store.setInt("John", 1);
        EXPECT_EQ(tb::PrefStore(file).getInt("John"), 1) << "the store writes a fresh file";
        EXPECT_EQ(tbtest::slurp(broken(file)), content) << "the set-aside file stays as it was";
    }
}

TEST(Prefs, AValueThatIsNotA32BitWholeNumberDropsThatKeyAlone) {
    struct Case {
        const char* value;
        bool kept;
        int32_t reads;
    } cases[] = {
        {"18446744073709551615", false, 0},  // once read as -1
        {"4294967295", false, 0},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999", false, 0},
        {"1.5", false, 0},
        {"1.0", false, 0},
        {"\"yes\"", false, 0},
        {"true", false, 0},
        {"null", false, 0},
        {"[1]", false, 0},
        {"{}", false, 0},
        // Too large even for a double: the parser stops at these unless told what to do.
        {"1e999", false, 0},
        {"-1e999", false, 0},
        {"1e309", false, 0},
        {"[1, {\"deep\": [1e999]}]", false, 0},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"0", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        TempDir dir;
        const auto file = dir / "prefs.json";
        std::ofstream(file) << "{\"cookingfun\": 1, \"John\": " << c.value
                            << ", \"Jenny\": 1, \"dinnerTime\": " << c.value << "}";
        tb::PrefStore store(file);
        EXPECT_EQ(store.getInt("John"), c.reads);
        EXPECT_EQ(store.has("John"), c.kept);
        EXPECT_EQ(store.getInt("cookingfun"), 1) << "one bad key must not cost the others";
        EXPECT_EQ(store.getInt("Jenny"), 1);
        EXPECT_EQ(store.has("dinnerTime"), c.kept);
        EXPECT_FALSE(present(broken(file)));
        store.setInt("dogFeeding", 1);
        tb::PrefStore again(file);
        EXPECT_EQ(again.has("John"), c.kept) << "the next save leaves the bad value out";
        EXPECT_EQ(again.getInt("cookingfun"), 1);
    }
}

TEST(Prefs, SettingAsideNeverOverwritesAnEarlierBrokenFile) {
    TempDir dir;
    const auto file = dir / "prefs.json";
    std::ofstream(file) << "first";
    tb::PrefStore one(file);
    std::ofstream(file) << "second";
    tb::PrefStore two(file);
    EXPECT_EQ(tbtest::slurp(broken(file)), "first");
    EXPECT_EQ(tbtest::slurp(broken(file, 2)), "second");
}

TEST(Prefs, SomethingOtherThanAFileAtTheSavePathIsRefusedUntouched) {
    TempDir dir;
    const auto folder = dir / "folder.json";
    std::filesystem::create_directories(folder / "photos");
    std::ofstream(folder / "photos" / "keep.txt") << "mine";
    const auto fifo = dir / "fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    for (const auto& path : {folder, fifo}) {
        SCOPED_TRACE(path.string());
        try {
            tb::PrefStore store(path);
            ADD_FAILURE() << "accepted";
        } catch (const tb::LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
        }
        EXPECT_FALSE(present(broken(path)));
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(tbtest::slurp(folder / "photos" / "keep.txt"), "mine");
    EXPECT_EQ(std::filesystem::status(fifo).type(), std::filesystem::file_type::fifo);
    EXPECT_FALSE(present(dir / "folder.json.lock")) << "nothing is made beside it either";
}

// Runs `body` as a user who may read the folder but not change it (root ignores permissions, so
// a root test drops to nobody in a child process). Returns the child's stderr and exit status.
std::pair<int, std::string> asReader(const std::filesystem::path& folder,
                                     const std::function<int()>& body) {
    const auto err = folder.parent_path() / "stderr.txt";
    const pid_t child = fork();
    if (child == 0) {
        FILE* f = std::freopen(err.c_str(), "w", stderr);
        if (!f) _exit(90);
        if (geteuid() == 0) {
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(91);
        } else {
            ::chmod(folder.c_str(), 0555);
        }
        const int status = body();
        std::fflush(stderr);
        _exit(status);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ::chmod(folder.c_str(), 0755);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, tbtest::slurp(err)};
}

TEST(Prefs, ABrokenFileThatCannotBeMovedIsSaidSoAndLeftAlone) {
    TempDir dir;
    const auto folder = dir / "saves";
    std::filesystem::create_directories(folder);
    ::chmod(dir.path().c_str(), 0777);  // the child writes its stderr here
    const auto file = folder / "prefs.json";
    std::ofstream(file) << "{\"cookingfun\": 1,";
    const auto [status, err] = asReader(folder, [&] {
        tb::PrefStore store(file);
        store.setInt("John", 1);
        return store.getInt("cookingfun") == 0 && store.getInt("John") == 1 ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(err.find("moved to"), std::string::npos) << err;
    EXPECT_NE(err.find("could not be moved aside"), std::string::npos) << err;
    EXPECT_EQ(tbtest::slurp(file), "{\"cookingfun\": 1,");
}

TEST(Prefs, TemporaryFilesOfDeadRunsAreRemoved) {
    TempDir dir;
    const auto file = dir / "prefs.json";
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    const auto dead = dir / ("prefs.json.tmp" + std::to_string(gone));
    const auto alive = dir / ("prefs.json.tmp" + std::to_string(getppid()));
    const auto other = dir / "prefs.json.tmpnotes";
    for (const auto& p : {dead, alive, other}) std::ofstream(p) << "{";
    tb::PrefStore store(file);
    EXPECT_FALSE(present(dead));
    EXPECT_TRUE(present(alive)) << "a live process may still be writing it";
    EXPECT_TRUE(present(other));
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
        EXPECT_FALSE(present(broken(file))) << "the file was left broken";
        EXPECT_EQ(after.getInt("cookingfun"), 1);
    }
}

TEST(Prefs, EveryWriteShowsInTheTrace) {
    tbtest::Harness h;
    h.prefs().setInt("dogFeeding", 1);
    EXPECT_EQ(h.events("pref"), (std::vector<std::string>{"dogFeeding 1"}));
}
