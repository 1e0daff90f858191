// The program: the window mode, the headless mode for scripted playthroughs, and the scene check.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "Game.h"
#include "ProgramHelp.h"
#include "engine/core/Numbers.h"
#include "engine/input/InputSystem.h"
#include "engine/save/PrefFile.h"
#include "engine/scene/Check.h"
#include "engine/script/ScriptRunner.h"
#include "platform/ads/DemoAds.h"
#include "platform/audio/MixerAudio.h"
#include "platform/links/Links.h"
#include "platform/render/Render.h"
#include "platform/script/ScriptCommands.h"
#include "platform/script/ScriptFile.h"
#include "platform/session/Session.h"
#include "platform/signals/StopSignals.h"
#include "platform/window/Stats.h"
#include "platform/window/WindowLoop.h"
#include "shell/GameVersion.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/Page.h"
#endif

namespace {

// The longest --quit-after, in seconds: thirty days.
constexpr double kMaxQuitAfter = 30 * 24 * 3600;

// When the program started, for the first frame's time.
const auto kStarted = std::chrono::steady_clock::now();

constexpr const char* kUsageHead =
    "usage: tumblebrook [options]\n"
    "  --windowed          a resizable window instead of full screen (for development)\n"
    "  --renderer KIND     software or opengl (default: accelerated where there is one)\n"
    "  --ads demo          show a placeholder advertisement whenever the game asks for one\n"
    "  --store-host HOST   the host of the store the store links open\n"
    "                      (%s)\n"
    "  --quit-after SECS   close the window after that much real time (measured runs)\n"
    "  --headless          run without a window or audio device (needs --script)\n"
    "  --script FILE       run a headless script (see docs/scripting.md)\n"
    "  --prefs FILE        the preference file (default: the user's data folder;\n"
    "                      headless runs keep progress in memory unless this is given)\n"
    "  --trace             print one line per observable event\n"
    "  --verbose           report scene references that are missing\n"
    "  --stats             print frame times (50th, 95th, 99th percentile, max) and the\n"
    "                      first frame's time when the program ends\n"
    "  --check             check every scene file and asset, then exit\n"
    "  --assets DIR        the assets folder (found automatically by default)\n"
    "  --version           print the game's version\n"
    "  --help              show this help\n";

struct Options {
    bool windowed = false;
    tb::RendererKind renderer = tb::RendererKind::Automatic;
    bool demoAds = false;
    std::optional<double> quitAfter;
    bool headless = false;
    bool check = false;
    bool trace = false;
    bool verbose = false;
    bool stats = false;
    std::optional<std::string> script;
    std::optional<std::string> prefs;
    std::optional<std::string> assets;
};

std::string usage() {
    char buf[4096];
    const std::string host = *tb::kBuiltInStoreHost
                                 ? std::string("built in: ") + tb::kBuiltInStoreHost
                                 : std::string("none built in: without one the links only say so");
    std::snprintf(buf, sizeof buf, kUsageHead, host.c_str());
    return buf + filesHelp() + exitStatusHelp();
}

[[noreturn]] void usageError(const std::string& message) {
    std::fprintf(stderr, "tumblebrook: %s\n%s", message.c_str(), usage().c_str());
    std::exit(2);
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* name) -> std::string {
            if (i + 1 >= argc || std::strncmp(argv[i + 1], "--", 2) == 0 || argv[i + 1][0] == '\0')
                usageError(std::string(name) + " needs a value");
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            std::fputs(usage().c_str(), stdout);
            std::exit(0);
        } else if (a == "--version") {
            std::printf("tumblebrook %s\n", shell::gameVersion());
            std::exit(0);
        } else if (a == "--windowed") {
            o.windowed = true;
        } else if (a == "--renderer") {
            const std::string kind = value("--renderer");
            if (kind == "software")
                o.renderer = tb::RendererKind::Software;
            else if (kind == "opengl")
                o.renderer = tb::RendererKind::OpenGL;
            else
                usageError("--renderer: \"" + kind + "\" is neither software nor opengl");
        } else if (a == "--ads") {
            const std::string network = value("--ads");
            if (network != "demo") usageError("--ads: the only network is demo, not \"" + network + "\"");
            o.demoAds = true;
        } else if (a == "--store-host") {
            const std::string host = value("--store-host");
            if (!tb::setStoreHost(host)) usageError("--store-host: \"" + host + "\" is not a host name");
        } else if (a == "--quit-after") {
            const std::string v = value("--quit-after");
            const auto secs = tb::parseNumber(v, 0, kMaxQuitAfter);
            if (!secs || !(*secs > 0))
                usageError("--quit-after: \"" + v + "\" is not a number of seconds from 0 to " +
                           std::to_string(static_cast<long>(kMaxQuitAfter)));
            o.quitAfter = *secs;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--check") {
            o.check = true;
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--script") {
            o.script = value("--script");
        } else if (a == "--prefs") {
            o.prefs = value("--prefs");
        } else if (a == "--assets") {
            o.assets = value("--assets");
        } else {
            usageError("unknown argument \"" + a + "\"");
        }
    }
    if (o.script && !o.headless) usageError("--script runs only with --headless");
    if (o.headless && !o.script) usageError("--headless needs --script FILE");
    return o;
}

std::filesystem::path assetsDir(const Options& o, const char* program) {
    if (o.assets) {
        std::error_code ec;
        if (!std::filesystem::is_directory(*o.assets, ec)) usageError("--assets: no folder \"" + *o.assets + "\"");
        return *o.assets;
    }
    if (auto found = tb::findAssetsDir(program)) return *found;
    std::fprintf(stderr, "tumblebrook: cannot find the assets folder; give it with --assets DIR\n");
    std::exit(2);
}

// The end of a run: progress still unsaved gets a last try. Progress lost after all outweighs
// whatever else the run ends with, so the status says so (as --help has it) and so does a line.
int withSavedProgress(tb::PrefStore& prefs, int status) {
    if (prefs.finish()) return status;
    std::fprintf(stderr, "tumblebrook: progress not saved: %s\n", prefs.problem().c_str());
    return 2;
}

int runHeadless(const Options& o, const std::filesystem::path& assets, tb::FrameStats* stats) {
    std::string error;
    auto script = tb::ScriptFile::open(*o.script, error);
    if (!script) usageError("--script: " + error);
    tb::SessionOptions so;
    so.assets = assets;
    if (o.prefs) so.prefsFile = *o.prefs;
    so.trace = o.trace;
    so.record = false;  // the runner hears what its checks need; a kept history would only grow
    tb::Session session(so);
    if (o.demoAds) tb::useDemoAds(session.ads());
    if (stats) session.world().frameTimed = [stats](auto took) { stats->frame(took); };
    tb::ScriptRunner runner(session.world());
    tb::addPointerCommands(runner);
    session.loadStartScene();
    // The first frame shows the launch screen, so a script starts on the main menu.
    session.world().step();
    if (stats) stats->firstFrame(std::chrono::steady_clock::now() - kStarted);
    return withSavedProgress(session.prefs(),
                             tb::playScriptFile(runner, *script, *o.script, std::cerr));
}

// The window mode: the fixed 60 Hz clock is stepped from real time, and the frame is drawn once
// after each batch of steps, at the display's pace.
int runWindow(const Options& o, const std::filesystem::path& assets, tb::FrameStats* stats) {
    const auto started = kStarted;
    std::string error;
    const std::filesystem::path prefsFile =
        o.prefs ? std::filesystem::path(*o.prefs) : tb::PrefStore::defaultFile();
    // The window outlives the session: the session's drawing holds textures of its renderer.
    // It opens hidden, first, so that nothing is written (not even the claim on the save) on a
    // machine that cannot show the game at all.
    tb::WindowOptions wo;
    wo.windowed = o.windowed;
    wo.renderer = o.renderer;
    tb::WindowError failure;
    auto window = tb::Window::open(wo, failure);
    if (!window) {
        if (failure.noDisplay)
            std::fputs(noDisplayLine(failure.message).c_str(), stderr);
        else
            std::fprintf(stderr, "tumblebrook: %s\n", failure.message.c_str());
        return 1;
    }
    // One window per save; the claim is held until the program ends.
    bool busy = false;
    const auto claim = tb::claimSaveForWindow(prefsFile, error, busy);
    if (busy) {
        std::fprintf(stderr,
                     "tumblebrook: the game is already open in another window with the save %s\n",
                     prefsFile.c_str());
        return 1;
    }
    if (!claim) tb::log::verbose(error);
    tb::SessionOptions so;
    so.assets = assets;
    so.prefsFile = prefsFile;
    so.trace = o.trace;
    so.record = false;  // nothing reads a trace in the window mode; it would only grow
    so.pictureCache = tb::defaultPictureCache();
    so.seedFromSystem = true;
    tb::Session session(so);
    // Every change is saved as it is made; what a failed save still holds gets one more try.
    const tb::WhenDisplayLost displayLost([&session] {
        session.prefs().savePending();
        return session.prefs().unsaved() == 0;
    });
    session.world().system<tb::RenderSystem>()->attach(window.get());
    session.useDisplay(tb::makeWindowDisplay(*window));
    session.useUrls(std::make_unique<tb::SdlUrlOpener>());
    if (auto audio = tb::openMixerForPlay(assets)) session.useAudio(std::move(audio));
    if (o.demoAds) tb::useDemoAds(session.ads());
    tb::log::verbose("renderer: " + window->rendererName() + (window->vsync() ? " (vsync)" : ""));

    session.loadStartScene();
    return withSavedProgress(
        session.prefs(), tb::runWindowLoop(session.world(), *window, started, o.quitAfter, stats));
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything else: a signal in the first moments must end the run as any other does.
    tb::installStopSignals();
    const Options o = parse(argc, argv);
    tb::log::setVerbose(o.verbose);
    registerGameComponents();
    const auto assets = assetsDir(o, argv[0]);
    try {
        if (o.check) {
            tb::TemplateLibrary library(assets);
            library.setAssetCheck(tb::assetDecodingCheck(assets));
            const int status = tb::checkGame(library, std::cout) == 0 ? 0 : 2;
            // A check is over in moments; one asked to stop meanwhile still says it was stopped.
            if (const int signal = tb::stopSignal()) return tb::stoppedStatus(signal);
            return status;
        }
#ifdef __EMSCRIPTEN__
        // In a web page the browser is the window.
        if (!o.headless) return tb::web::runPage(assets);
#endif
        tb::FrameStats stats;
        const int status = o.headless ? runHeadless(o, assets, o.stats ? &stats : nullptr)
                                      : runWindow(o, assets, o.stats ? &stats : nullptr);
        if (o.stats) std::fputs(stats.report().c_str(), stderr);
        return status;
    } catch (const tb::LoadError& e) {
        std::fprintf(stderr, "tumblebrook: %s\n", e.what());
        return 2;
    }
}
