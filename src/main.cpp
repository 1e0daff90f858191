// The program: the window mode, the headless mode for scripted playthroughs, and the scene check.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "Game.h"
#include "platform/Check.h"
#include "platform/Session.h"
#include "platform/script/ScriptRunner.h"

namespace {

constexpr const char* kUsage =
    "usage: tumblebrook [options]\n"
    "  --headless          run without a window or audio device (needs --script)\n"
    "  --script FILE       run a headless script (see docs/scripting.md)\n"
    "  --prefs FILE        the preference file (default: the user's data folder;\n"
    "                      headless runs keep progress in memory unless this is given)\n"
    "  --trace             print one line per observable event\n"
    "  --verbose           report scene references that are missing\n"
    "  --check             check every scene file and asset, then exit\n"
    "  --assets DIR        the assets folder (found automatically by default)\n"
    "  --help              show this help\n";

struct Options {
    bool headless = false;
    bool check = false;
    bool trace = false;
    bool verbose = false;
    std::optional<std::string> script;
    std::optional<std::string> prefs;
    std::optional<std::string> assets;
};

[[noreturn]] void usageError(const std::string& message) {
    std::fprintf(stderr, "tumblebrook: %s\n%s", message.c_str(), kUsage);
    std::exit(2);
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* name) -> std::string {
            if (i + 1 >= argc || std::strncmp(argv[i + 1], "--", 2) == 0)
                usageError(std::string(name) + " needs a value");
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--check") {
            o.check = true;
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--verbose") {
            o.verbose = true;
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

int runHeadless(const Options& o, const std::filesystem::path& assets) {
    std::ifstream script(*o.script);
    if (!script) usageError("--script: cannot read \"" + *o.script + "\"");
    tb::SessionOptions so;
    so.assets = assets;
    if (o.prefs) so.prefsFile = *o.prefs;
    so.trace = o.trace;
    tb::Session session(so);
    session.loadStartScene();
    tb::ScriptRunner runner(session);
    return runner.run(script, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    tb::log::setVerbose(o.verbose);
    registerGameComponents();
    const auto assets = assetsDir(o, argv[0]);
    try {
        if (o.check) {
            tb::TemplateLibrary library(assets);
            return tb::checkAssets(library, std::cout) == 0 ? 0 : 2;
        }
        if (o.headless) return runHeadless(o, assets);
        std::fprintf(stderr, "tumblebrook: this build has no window mode yet; use --headless --script FILE\n");
        return 2;
    } catch (const tb::LoadError& e) {
        std::fprintf(stderr, "tumblebrook: %s\n", e.what());
        return 2;
    }
}
