// The save file: survives restarts and crashes; what cannot be trusted in it is left out or set
// aside, never read as something else.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "engine/save/PrefFile.h"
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
    const auto loop = dir / "loop.json";
    std::filesystem::create_symlink("loop.json", loop);
    for (const auto& path : {folder, fifo, loop}) {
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
    EXPECT_TRUE(std::filesystem::is_symlink(loop));
    EXPECT_FALSE(present(dir / "folder.json.lock")) << "nothing is made beside it either";
}

// A save kept elsewhere (a synced folder) and linked to from the data folder.
TEST(Prefs, ASaveThatIsALinkIsWrittenThroughToTheFileItNames) {
    TempDir dir;
    std::filesystem::create_directories(dir / "synced");
    std::filesystem::create_directories(dir / "data");
    const auto real = dir / "synced" / "progress.json";
    std::ofstream(real) << "{\"cookingfun\": 1}";
    const auto link = dir / "data" / "prefs.json";
    std::filesystem::create_symlink("../synced/progress.json", link);
    const auto linkToLink = dir / "data" / "old-prefs.json";
    std::filesystem::create_symlink("prefs.json", linkToLink);
    for (const auto& path : {link, linkToLink}) {
        SCOPED_TRACE(path.string());
        tb::PrefStore store(path);
        EXPECT_EQ(store.getInt("cookingfun"), 1) << "read through the link";
        store.setInt(path == link ? "John" : "dogFeeding", 1);
        EXPECT_TRUE(std::filesystem::is_symlink(path)) << "the link was replaced by a file";
    }
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    const auto saved = tb::parseSavedValues(tbtest::slurp(real));
    EXPECT_EQ(saved.values,
              (tb::PrefStorage::Values{{"John", 1}, {"cookingfun", 1}, {"dogFeeding", 1}}));
    EXPECT_TRUE(present(real.string() + ".lock")) << "copies on either path share one lock";
    EXPECT_FALSE(present(link.string() + ".lock"));
    // A link whose file is not there yet: the file is made where the link points.
    const auto fresh = dir / "data" / "fresh.json";
    std::filesystem::create_symlink(dir / "synced" / "fresh-progress.json", fresh);
    tb::PrefStore(fresh).setInt("Jenny", 1);
    EXPECT_TRUE(std::filesystem::is_symlink(fresh));
    EXPECT_EQ(tb::PrefStore(dir / "synced" / "fresh-progress.json").getInt("Jenny"), 1);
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

// Said once in the cause's own words, however many changes fail, and the run knows it lost them.
TEST(Prefs, ASaveInAFolderThisUserCannotWriteSaysSoOnce) {
    TempDir dir;
    const auto folder = dir / "saves";
    std::filesystem::create_directories(folder);
    ::chmod(dir.path().c_str(), 0777);  // the child writes its stderr here
    // The file's own folder, and a folder still to be made inside one that cannot be written.
    for (const auto& file : {folder / "prefs.json", folder / "tumblebrook" / "prefs.json"}) {
        SCOPED_TRACE(file.string());
        const auto [status, err] = asReader(folder, [&] {
            tb::PrefStore store(file);
            store.setInt("John", 1);
            store.setInt("cookingfun", 1);
            store.setInt("dogFeeding", 1);
            return store.getInt("dogFeeding") == 1 && store.unsaved() == 3 ? 0 : 1;
        });
        EXPECT_EQ(status, 0);
        EXPECT_NE(err.find("read-only for this user (Permission denied)"), std::string::npos)
            << err;
        EXPECT_EQ(err.find("No such file"), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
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
