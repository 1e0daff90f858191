// The program itself: headless scripts, exit codes, the trace, the scene check.
#include "support/Program.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>
#include <tuple>

#include "support/Harness.h"

using tbtest::runProgram;
using tbtest::TempDir;

namespace {

// Before the program: a run that could hang is stopped after 20 s (status 124).
const std::string kWithin20s = "timeout -k 2 20";

std::string writeScript(const TempDir& dir, const std::string& text) {
    const auto p = dir / "script.txt";
    std::ofstream(p) << text;
    return p.string();
}

// A copy of the program whose script is fed line by line through a pipe, so a test can hold it
// between lines while another copy runs.
class Fed {
public:
    Fed(const TempDir& dir, const std::string& args) : dir_(dir) {
        const std::string cmd = std::string(TB_TEST_PROGRAM) + " " + args + " --script /dev/stdin >" +
                                (dir / "fed.out").string() + " 2>" + (dir / "fed.err").string();
        pipe_ = popen(cmd.c_str(), "w");
    }
    ~Fed() {
        if (pipe_) finish();
    }
    void send(const std::string& lines) {
        std::fputs(lines.c_str(), pipe_);
        std::fflush(pipe_);
    }
    tbtest::ProgramRun finish() {
        const int raw = pclose(pipe_);
        pipe_ = nullptr;
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, tbtest::slurp(dir_ / "fed.out"),
                tbtest::slurp(dir_ / "fed.err")};
    }

private:
    const TempDir& dir_;
    FILE* pipe_ = nullptr;
};

// A copy of the program running beside the test, stopped by a signal or by itself.
class Started {
public:
  Started(const TempDir& dir, const std::string& args, const std::string& env = "",
          const std::string& program = TB_TEST_PROGRAM)
      : out_(dir / ("started" + std::to_string(++count_))) {
      const std::string cmd = "exec env " + env + " " + program + " " + args + " >" +
                              out_.string() + ".out 2>" + out_.string() + ".err";
      pid_ = fork();
      if (pid_ == 0) {
          execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
          _exit(127);
      }
  }
    ~Started() {
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    void signal(int sig) const { kill(pid_, sig); }
    // The exit status within `seconds`, or nullopt while it still runs (-1: killed by a signal).
    std::optional<int> await(double seconds) {
        for (int i = 0; i < seconds * 100 && !status_; ++i) {
            int raw = 0;
            if (waitpid(pid_, &raw, WNOHANG) == pid_) status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
            else std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return status_;
    }
    std::string err() const { return tbtest::slurp(out_.string() + ".err"); }
    std::string out() const { return tbtest::slurp(out_.string() + ".out"); }

  private:
    static inline int count_ = 0;
    std::filesystem::path out_;
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// The window tests open SDL's window-less video driver, so they need no display.
const std::string kNoDisplay = "SDL_VIDEODRIVER=dummy";

bool awaitFile(const std::filesystem::path& file) {
    for (int i = 0; i < 600 && !std::filesystem::exists(file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return std::filesystem::exists(file);
}

int countLines(const std::string& text, const std::string& needle) {
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(Program, HeadlessScriptWithTraceBootsOnceAndIgnoresBackOnTheMenu) {
    TempDir dir;
    const auto r = runProgram("--headless --trace --script " + writeScript(dir, "wait 1\nback\nexpect screen MAINMENU\n"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(countLines(r.out, "log Awake Called"), 1) << r.out;
    EXPECT_EQ(countLines(r.out, "screen MAINMENU"), 1) << r.out;
    EXPECT_EQ(r.out.rfind("t=0.000 log Awake Called", 0), 0u) << r.out;
}

TEST(Program, AFailingLineExitsOneNamingTheLine) {
    TempDir dir;
    const auto r = runProgram("--headless --script " + writeScript(dir, "wait 0.5\n\n# a comment\nexpect screen LEVEL3\n"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("script line 4: "), std::string::npos) << r.err;
}

TEST(Program, BadArgumentsPrintUsageAndExitTwo) {
    TempDir dir;
    for (const std::string& args :
         {std::string("--bogus"), std::string("--script"), std::string("--headless"), std::string("--script x.txt"),
          std::string("--assets /nonexistent --check"), "--headless --script " + dir.path().string(),
          std::string("--headless --script /nonexistent/script.txt"), std::string("--quit-after inf"),
          std::string("--quit-after nan"), std::string("--quit-after 1e400"), std::string("--quit-after -1"),
          std::string("--quit-after 0"), std::string("--quit-after 1e12"), std::string("--quit-after 5s"),
          std::string("--headless --prefs '' --script x.txt")}) {
        const auto r = runProgram(args, kWithin20s);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("tumblebrook"), std::string::npos) << args;
    }
}

// A screen's scene loads when it is first needed: a broken level stops the game, with one line
// naming it, when the child opens that level; --check finds it without playing.
TEST(Program, BrokenSceneDataExitsTwoWithOneLineWhenItsScreenIsNeeded) {
    TempDir dir;
    std::filesystem::copy(tbtest::assetsDir(), dir / "assets", std::filesystem::copy_options::recursive);
    std::ofstream(dir / "assets" / "scenes" / "level4.json") << "{ \"name\": \"level4\",\n \"components\": [ { \"type\": \"Canvas\", \"colour\": 1 } ] }";
    const auto check = runProgram("--check --assets " + (dir / "assets").string());
    EXPECT_EQ(check.status, 2);
    EXPECT_NE(check.out.find("scenes/level4.json: object level4: component Canvas: field \"colour\": unknown field"),
              std::string::npos)
        << check.out;
    const std::string assets = " --assets " + (dir / "assets").string() + " --script ";
    const auto elsewhere = runProgram(
        "--headless" + assets +
        writeScript(dir, "tap John\nwait 2.1\ntap cookingfun\nwait 2.1\nexpect screen LEVEL0\n"));
    EXPECT_EQ(elsewhere.status, 0) << elsewhere.err;
    const auto run =
        runProgram("--headless" + assets +
                   writeScript(dir, "tap John\nwait 2.1\ntap plantingTime\nwait 2.1\n"));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(countLines(run.err, "\n"), 1) << run.err;
    EXPECT_NE(run.err.find("scenes/level4.json: object level4: component Canvas: field \"colour\""),
              std::string::npos)
        << run.err;
}

TEST(Program, ABrokenPreferenceFileIsSetAsideWithAWarning) {
    TempDir dir;
    const auto prefs = dir / "prefs.json";
    std::ofstream(prefs) << "{\"John\": ";
    const auto r = runProgram("--headless --prefs " + prefs.string() + " --script " + writeScript(dir, "expect pref John 0\n"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("warning"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(prefs.string() + ".broken"));
}

TEST(Program, TwoCopiesOnOneSaveKeepTheLevelTheOtherFinished) {
    TempDir dir;
    const auto prefs = dir / "prefs.json";
    std::ofstream(prefs) << "{\"John\": 1}";
    // Copy B starts and waits on the main menu.
    Fed b(dir, "--headless --prefs " + prefs.string());
    b.send("expect pref cookingfun 0\nscreenshot " + (dir / "b-started.png").string() + "\n");
    ASSERT_TRUE(awaitFile(dir / "b-started.png")) << tbtest::slurp(dir / "fed.err");
    // Copy A finishes the cake meanwhile.
    const auto a = runProgram("--headless --prefs " + prefs.string() + " --script " +
                              writeScript(dir, "wait 1\ntap John\nwait 2.1\ntap cookingfun\nwait 2.1\n"
                                               "expect screen LEVEL0\nwait 4.5\ntap homeButton\n"
                                               "expect pref cookingfun 1\n"));
    ASSERT_EQ(a.status, 0) << a.err;
    // Then B picks a character.
    b.send("tap Jenny\nwait 0.1\nexpect pref cookingfun 1\n");
    const auto rb = b.finish();
    EXPECT_EQ(rb.status, 0) << rb.err;
    const auto saved = nlohmann::json::parse(tbtest::slurp(prefs));
    EXPECT_EQ(saved.value("cookingfun", 0), 1) << saved;
    EXPECT_EQ(saved.value("Jenny", 0), 1) << saved;
    EXPECT_EQ(saved.value("John", -1), 0) << saved;
}

TEST(Program, ASavePathThatIsNotAFileIsRefusedBeforeAnythingIsTouched) {
    TempDir dir;
    const auto folder = dir / "folder";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "keep.txt") << "mine";
    const auto fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string script = writeScript(dir, "wait 0.1\n");
    for (const auto& path : {folder, fifo}) {
        // `timeout`: a FIFO once hung start-up for good.
        const auto r = runProgram("--headless --prefs " + path.string() + " --script " + script, kWithin20s);
        EXPECT_EQ(r.status, 2) << path << r.err;
        EXPECT_NE(r.err.find(path.string()), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("moved"), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(path.string() + ".broken"));
    }
    EXPECT_EQ(tbtest::slurp(folder / "keep.txt"), "mine");
    EXPECT_EQ(std::filesystem::status(fifo).type(), std::filesystem::file_type::fifo);
}

TEST(Program, AStopSignalEndsAStuckHeadlessRunPromptlyWithTheSaveIntact) {
    for (const auto& [sig, status, name] :
         {std::tuple{SIGTERM, 143, "SIGTERM"}, std::tuple{SIGINT, 130, "SIGINT"},
          std::tuple{SIGHUP, 129, "SIGHUP"}}) {
        SCOPED_TRACE(name);
        TempDir dir;
        const auto prefs = dir / "prefs.json";
        const auto ready = dir / "ready.png";
        Started run(dir, "--headless --prefs " + prefs.string() + " --script " +
                             writeScript(dir, "wait 1\ntap Jenny\nscreenshot " + ready.string() + "\nwait 10000000\n"));
        ASSERT_TRUE(awaitFile(ready));
        run.signal(sig);
        EXPECT_EQ(run.await(10), status) << run.err();
        EXPECT_NE(run.err().find(std::string("stopped by ") + name), std::string::npos) << run.err();
        EXPECT_EQ(tb::PrefStore(prefs).getInt("Jenny"), 1);
    }
}

// A signal in the program's first moments: the process that starts it holds SIGTERM back and
// sends it before the program begins, so it is waiting when the program's first line runs.
TEST(Program, ASignalBeforeTheProgramIsReadyEndsTheRunLikeAnyOther) {
    TempDir dir;
    const auto prefs = dir / "prefs.json";
    const std::string script = writeScript(dir, "wait 1\ntap Jenny\nwait 10000\n");
    const std::string err = (dir / "err").string();
    const pid_t child = fork();
    if (child == 0) {
        sigset_t term;
        sigemptyset(&term);
        sigaddset(&term, SIGTERM);
        sigprocmask(SIG_BLOCK, &term, nullptr);
        kill(getpid(), SIGTERM);
        if (!std::freopen(err.c_str(), "w", stderr)) _exit(126);
        execl(TB_TEST_PROGRAM, TB_TEST_PROGRAM, "--headless", "--prefs", prefs.c_str(), "--script",
              script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int raw = 0;
    for (int i = 0; i < 2000 && waitpid(child, &raw, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (kill(child, 0) == 0) {
        kill(child, SIGKILL);
        waitpid(child, &raw, 0);
    }
    ASSERT_TRUE(WIFEXITED(raw)) << "ended by a signal, or never heard it: " << tbtest::slurp(err);
    EXPECT_EQ(WEXITSTATUS(raw), 143) << tbtest::slurp(err);
    EXPECT_NE(tbtest::slurp(err).find("stopped by SIGTERM"), std::string::npos)
        << tbtest::slurp(err);
}

// `--trace | head`: the reader goes away while the game plays on; the game finishes its script
// and saves, with nothing printed past that point.
TEST(Program, AReaderThatStopsReadingTheTraceDoesNotStopTheGame) {
    TempDir dir;
    const auto prefs = dir / "prefs.json";
    std::string lines;
    // Enough to fill the pipe's buffer several times over once the reader has gone.
    for (int i = 0; i < 40; ++i) lines += "tap John\nwait 2.1\nback\nwait 0.1\n";
    lines += "tap Malica\nwait 0.1\nexpect pref Malica 1\n";
    const std::string cmd = "{ " + std::string(TB_TEST_PROGRAM) + " --headless --trace --prefs " +
                            prefs.string() + " --script " + writeScript(dir, lines) + " 2>" +
                            (dir / "err").string() + "; echo $? >" + (dir / "status").string() +
                            "; } | head -c 1 >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(tbtest::slurp(dir / "status"), "0\n") << tbtest::slurp(dir / "err");
    EXPECT_EQ(tb::PrefStore(prefs).getInt("Malica"), 1);
}

// The long random playthrough of bench/ is stopped as the game is: between two frames, with the
// status of the signal.
TEST(Program, TheSoakRunStopsOnSigtermAndSigint) {
#ifndef TB_TEST_SOAK
    GTEST_SKIP() << "built without the benchmarks";
#else
    for (const auto& [sig, status] : {std::pair{SIGTERM, 143}, std::pair{SIGINT, 130}}) {
        TempDir dir;
        Started soak(dir, "--frames 100000000 --every 60", "", TB_TEST_SOAK);
        for (int i = 0; i < 1000 && soak.out().find("\n") == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_FALSE(soak.await(0)) << soak.err();
        soak.signal(sig);
        EXPECT_EQ(soak.await(10), status) << soak.err();
    }
#endif
}

TEST(Program, AStopSignalEndsTheWindowWithItsOwnStatus) {
    TempDir dir;
    Started window(dir, "--windowed --prefs " + (dir / "prefs.json").string(), kNoDisplay);
    ASSERT_TRUE(awaitFile(dir / "prefs.json.window.lock"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    window.signal(SIGTERM);
    EXPECT_EQ(window.await(10), 143) << window.err();
}

TEST(Program, ASecondWindowOnTheSameSaveIsRefusedButHeadlessRunsMayShareIt) {
    TempDir dir;
    const auto prefs = dir / "prefs.json";
    Started first(dir, "--windowed --prefs " + prefs.string(), kNoDisplay);
    ASSERT_TRUE(awaitFile(dir / "prefs.json.window.lock"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_FALSE(first.await(0)) << first.err();
    const auto second = runProgram("--windowed --prefs " + prefs.string(), kNoDisplay + " " + kWithin20s);
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.err.find("already open in another window"), std::string::npos) << second.err;
    const auto headless =
        runProgram("--headless --prefs " + prefs.string() + " --script " + writeScript(dir, "wait 1\ntap John\n"), kWithin20s);
    EXPECT_EQ(headless.status, 0) << headless.err;
    const auto elsewhere = runProgram("--windowed --quit-after 0.5 --prefs " + (dir / "other.json").string(),
                                      kNoDisplay + " " + kWithin20s);
    EXPECT_EQ(elsewhere.status, 0) << "another save is another game: " << elsewhere.err;
    first.signal(SIGTERM);
    EXPECT_EQ(first.await(10), 143);
}

TEST(Program, CheckFailsAnInstallThatCannotStart) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path& assets)> breakIt;
        const char* named;  // what the report must name
    };
    const std::string cut = "art/menu/background.svg";
    const Case cases[] = {
        {"no start scene", [](const auto& a) { std::filesystem::remove(a / "scenes" / "start.json"); },
         "scenes/start.json"},
        {"an empty assets folder",
         [](const auto& a) {
             std::filesystem::remove_all(a);
             std::filesystem::create_directories(a);
         },
         "scenes/start.json"},
        {"no font", [](const auto& a) { std::filesystem::remove(a / "fonts" / "default.ttf"); }, "fonts/default.ttf"},
        {"a garbage font", [](const auto& a) { std::ofstream(a / "fonts" / "default.ttf") << "garbage"; },
         "fonts/default.ttf"},
        {"a picture cut in half",
         [&](const auto& a) {
             const std::string svg = tbtest::slurp(a / cut);
             std::ofstream(a / cut, std::ios::trunc) << svg.substr(0, svg.size() / 2);
         },
         "background.svg"},
        {"a screen the navigator lacks",
         [](const auto& a) {
             std::string start = tbtest::slurp(a / "scenes" / "start.json");
             const std::string last = ", \"@scenes/level8.json\"";
             start.erase(start.find(last), last.size());
             std::ofstream(a / "scenes" / "start.json", std::ios::trunc) << start;
         },
         "LEVEL8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto assets = dir / "assets";
        std::filesystem::copy(tbtest::assetsDir(), assets, std::filesystem::copy_options::recursive);
        c.breakIt(assets);
        const auto r = runProgram("--check --assets " + assets.string(), "timeout -k 2 60");
        EXPECT_EQ(r.status, 2) << r.out;
        EXPECT_NE(r.out.find(c.named), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find(" 0 problems"), std::string::npos) << r.out;
    }
}

TEST(Program, CheckPassesOnTheShippedAssets) {
    const auto r = runProgram("--check");
    EXPECT_EQ(r.status, 0) << r.out;
}

// A sound driver named in the environment that cannot start here (no sound card for ALSA, no
// sound server running, a name SDL does not know, the variable set empty) means silence, never
// a game that refuses to start.
TEST(Program, ASoundDriverThatCannotStartMeansSilence) {
    TempDir dir;
    const std::string script =
        writeScript(dir, "wait 1\ntap Jenny\nwait 2.5\nexpect screen SELECTION\n");
    for (const char* driver : {"alsa", "pulseaudio", "pipewire", "nonexistent", ""}) {
        SCOPED_TRACE(std::string("SDL_AUDIODRIVER=") + driver);
        const std::string env = kWithin20s + " env SDL_AUDIODRIVER='" + driver + "'";
        const auto check = runProgram("--check", env);
        EXPECT_EQ(check.status, 0) << check.out << check.err;
        EXPECT_NE(check.out.find(" 0 problems"), std::string::npos) << check.out;
        const auto headless = runProgram("--headless --script " + script, env);
        EXPECT_EQ(headless.status, 0) << headless.err;
        const auto window =
            runProgram("--windowed --quit-after 1 --prefs " + (dir / "prefs.json").string(),
                       env + " " + kNoDisplay);
        EXPECT_EQ(window.status, 0) << window.err;
    }
}

// --stats: at exit, the first frame's time and the frame-time percentiles of every frame run.
TEST(Program, StatsReportTheFirstFrameAndFrameTimesAtExit) {
    TempDir dir;
    const auto r = runProgram("--headless --stats --script " + writeScript(dir, "wait 1\n"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("stats: first frame "), std::string::npos) << r.err;
    // The launch frame and the script's 60.
    EXPECT_NE(r.err.find("stats: 61 frames: p50 "), std::string::npos) << r.err;
    for (const char* part : {", p95 ", ", p99 ", ", max ", "stats: peak memory "})
        EXPECT_NE(r.err.find(part), std::string::npos) << part << "\n" << r.err;
    const auto quiet = runProgram("--headless --script " + writeScript(dir, "wait 1\n"));
    EXPECT_EQ(quiet.err.find("stats:"), std::string::npos) << quiet.err;
}

// A broken picture is found when the screen that shows it is first needed, with its file named.
TEST(Program, ABrokenPictureOfALevelStopsTheGameWhenTheLevelOpens) {
    TempDir dir;
    std::filesystem::copy(tbtest::assetsDir(), dir / "assets",
                          std::filesystem::copy_options::recursive);
    std::ofstream(dir / "assets" / "art" / "broken.svg") << "<html>not a picture</html>";
    const auto level = dir / "assets" / "scenes" / "level4.json";
    auto scene =
        nlohmann::json::parse(tbtest::slurp(level), nullptr, true, /*ignore_comments=*/true);
    scene["children"].push_back(
        {{"name", "sticker"}, {"components", {{{"type", "Image"}, {"sprite", "art/broken.svg"}}}}});
    std::ofstream(level, std::ios::trunc) << scene.dump();
    const std::string args = "--headless --assets " + (dir / "assets").string() + " --script ";
    EXPECT_EQ(
        runProgram(args + writeScript(dir, "tap John\nwait 2.1\nexpect screen SELECTION\n")).status,
        0);
    const auto run =
        runProgram(args + writeScript(dir, "tap John\nwait 2.1\ntap plantingTime\nwait 2.1\n"));
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("scenes/level4.json: object level4/sticker"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("art/broken.svg"), std::string::npos) << run.err;
}
