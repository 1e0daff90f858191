#include "platform/session/Session.h"

#include <SDL.h>

#include <random>
#include <system_error>

#include "engine/Motion.h"
#include "engine/input/InputSystem.h"
#include "engine/motion/Animator.h"
#include "engine/motion/Tween.h"
#include "platform/audio/MixerAudio.h"
#include "platform/render/Render.h"

namespace tb {

namespace {

// A save that could not be made when its change was (another copy held the save, the disk was
// full) is tried again from the frame loop, so it lands moments after the way is clear.
class SavingLater : public System {
  public:
    void animate(World& world) override {
        if (world.platform().prefs) world.platform().prefs->saveIfDue();
    }
};

}  // namespace

// Pictures, fonts, sounds and animation clips named by scene data are decoded when their
// template loads (when its screen is first needed), so a broken file stops the game with its name
// instead of drawing, sounding or moving wrong later. A template's pictures are decoded side by
// side first.
TemplateLibrary::AssetCheck assetDecodingCheck(const std::filesystem::path& assets) {
    TemplateLibrary::AssetCheck c;
    c.prepare = [](const std::vector<std::pair<std::filesystem::path, AssetKind>>& files) {
        std::vector<std::filesystem::path> pictures;
        for (const auto& [file, kind] : files)
            if (kind == AssetKind::Sprite) pictures.push_back(file);
        prewarmPictureChecks(pictures);
    };
    c.check = [assets](const std::filesystem::path& file, AssetKind kind) {
        switch (kind) {
            case AssetKind::Sprite:
                checkPictureFile(file);
                break;
            case AssetKind::Font:
                checkFontFile(file);
                break;
            case AssetKind::Sound:
                checkSoundFile(file);
                break;
            case AssetKind::Animation:
                // Parsed once for the run: the player that starts it later finds it ready.
                AnimationClip::loadFile(file, file.lexically_relative(assets).generic_string());
                break;
        }
    };
    return c;
}

Session::Session(SessionOptions options) : options_(std::move(options)) {
    usePictureCache(options_.pictureCache);
    Trace& trace = Trace::global();
    trace.clear();
    trace.setPrinting(options_.trace);
    trace.setRecording(options_.record);
    templates_ = std::make_unique<TemplateLibrary>(options_.assets);
    if (options_.prefsStorage)
        prefs_ = std::make_unique<PrefStore>(options_.prefsStorage());
    else if (options_.prefsFile)
        prefs_ = std::make_unique<PrefStore>(*options_.prefsFile);
    else
        prefs_ = std::make_unique<PrefStore>();
    recording_ = std::make_unique<RecordingAudio>(options_.record);
    display_ = std::make_unique<DisplayService>();
    urls_ = std::make_unique<UrlOpener>();
    world_ = std::make_unique<World>();
    Platform& p = world_->platform();
    p.prefs = prefs_.get();
    p.audio = recording_.get();
    p.display = display_.get();
    p.urls = urls_.get();
    p.ads = &ads_;
    p.templates = templates_.get();
    installMotionSystems(*world_);
    if (options_.seedFromSystem) tweenSystem(*world_).setSeed(std::random_device{}());
    world_->addSystem(std::make_unique<InputSystem>());
    world_->addSystem(std::make_unique<RenderSystem>(*templates_));
    world_->addSystem(std::make_unique<SavingLater>());
    templates_->setAssetCheck(assetDecodingCheck(options_.assets));
}

Session::~Session() {
    // Objects go first: their onDestroy hooks may still reach the services.
    world_->clear();
    world_.reset();
}

void Session::useAudio(std::unique_ptr<AudioBackend> audio) {
    audio_ = std::move(audio);
    world_->platform().audio = audio_.get();
}

void Session::useDisplay(std::unique_ptr<DisplayService> display) {
    display_ = std::move(display);
    world_->platform().display = display_.get();
}

void Session::useUrls(std::unique_ptr<UrlOpener> urls) {
    urls_ = std::move(urls);
    world_->platform().urls = urls_.get();
}

GameObject& Session::loadStartScene(const std::string& file) {
    const Template& start = templates_->load(file);
    return world_->instantiate(start, nullptr);
}

std::filesystem::path programDir(const std::filesystem::path& programPath) {
    // SDL asks the system where the running program is (on Linux, /proc/self/exe), which holds
    // also when it was started through PATH or a link; the command line is only the fallback.
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path dir(base);
        SDL_free(base);
        return dir.parent_path();  // SDL's answer ends in a separator
    }
    std::error_code ec;
    auto exe = std::filesystem::canonical(programPath, ec);
    if (ec) exe = std::filesystem::absolute(programPath, ec);
    return exe.parent_path();
}

std::optional<std::filesystem::path> findAssetsDir(const std::filesystem::path& programPath) {
    const auto dir = programDir(programPath);
    // Only places relative to the program: a folder the game was built in, installed to or
    // copied to runs from its own assets, never from a source tree it happens to remember.
    const std::filesystem::path candidates[] = {
        dir / "assets",
        // The build sets this from the install layout: bin/ to share/<game>/assets.
        (dir / TB_INSTALLED_ASSETS_FROM_PROGRAM).lexically_normal(),
    };
    std::error_code ec;
    for (const auto& c : candidates)
        if (std::filesystem::is_regular_file(c / kStartScene, ec)) return c;
    return std::nullopt;
}

}  // namespace tb
