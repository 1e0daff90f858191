#pragma once
// One run of the game's engine: the world with its services, the template library and the
// preference store, set up the same way for the program and for tests that play screens.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/save/Prefs.h"
#include "engine/scene/Ads.h"
#include "engine/scene/Audio.h"
#include "engine/scene/Services.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"

namespace tb {

struct SessionOptions {
    std::filesystem::path assets;
    // No file: the store lives in memory only (headless runs never touch the player's progress
    // unless asked to with --prefs).
    std::optional<std::filesystem::path> prefsFile;
    // Where a build keeps progress other than in a file (the web page: the browser's storage);
    // when set, prefsFile is not used.
    std::function<std::unique_ptr<PrefStorage>()> prefsStorage;
    bool trace = false;    // print the trace
    // Keep the trace and what would have sounded in memory, for tests that read them back. A long
    // run leaves this off: both grow with every event (script checks listen to the trace instead).
    bool record = true;
    // Where rasterised pictures are kept between runs; empty keeps none (headless runs and tests
    // never write to the player's folders).
    std::filesystem::path pictureCache;
    // Seed the game's random source from the system, so each run draws differently (the window
    // and the page: a parental gate must not ask the same numbers after every start). Headless
    // runs and tests keep the fixed seed, so a script meets the same draws every time.
    bool seedFromSystem = false;
};

class Session {
public:
    explicit Session(SessionOptions options);
    ~Session();

    World& world() { return *world_; }
    TemplateLibrary& templates() { return *templates_; }
    PrefStore& prefs() { return *prefs_; }
    AdService& ads() { return ads_; }
    DisplayService& display() { return *display_; }
    // The recorder, when the session uses headless audio (the default).
    RecordingAudio* recordedAudio() { return recording_.get(); }

    // Swaps in the window mode's device services.
    void useAudio(std::unique_ptr<AudioBackend> audio);
    void useDisplay(std::unique_ptr<DisplayService> display);
    void useUrls(std::unique_ptr<UrlOpener> urls);

    // Loads and copies the start scene; LoadError if its data is broken.
    GameObject& loadStartScene(const std::string& file = kStartScene);

private:
    SessionOptions options_;
    std::unique_ptr<TemplateLibrary> templates_;
    std::unique_ptr<PrefStore> prefs_;
    std::unique_ptr<RecordingAudio> recording_;
    std::unique_ptr<AudioBackend> audio_;
    std::unique_ptr<DisplayService> display_;
    std::unique_ptr<UrlOpener> urls_;
    AdService ads_;
    std::unique_ptr<World> world_;
};

// The decoding checks templates run on the pictures, fonts and sounds they name (missing or
// undecodable files are load errors). Sessions install it themselves; `--check` uses it too.
TemplateLibrary::AssetCheck assetDecodingCheck(const std::filesystem::path& assets);

// The folder the running program is in (`programPath`, its command-line name, is the fallback
// where the system cannot tell).
std::filesystem::path programDir(const std::filesystem::path& programPath);

// The assets folder when none is given, found from the program's own folder whatever the working
// folder: `assets` beside the program (a build folder, or a copy of one), else the installed
// share folder of the prefix it is installed in.
std::optional<std::filesystem::path> findAssetsDir(const std::filesystem::path& programPath);

}  // namespace tb
