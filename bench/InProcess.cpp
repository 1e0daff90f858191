#include "InProcess.h"

#include <cmath>

#include "Game.h"
#include "engine/scene/Ui.h"
#include "shell/NavigationManager.h"

namespace bench {

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The game's current frame as the reference's list of rectangles.
reference::Scene exportScene(const tb::World& world, const std::filesystem::path& assets) {
    reference::Scene scene;
    for (const tb::Drawable& d : tb::collectDrawables(world)) {
        reference::Rect r;
        r.at = {static_cast<int>(std::lround(d.centre.x - d.size.x / 2)),
                static_cast<int>(std::lround(d.centre.y - d.size.y / 2)),
                static_cast<int>(std::lround(d.size.x)), static_cast<int>(std::lround(d.size.y))};
        if (d.image) {
            const tb::Color c = d.image->color;
            if (c.a == 0 || tb::isBuiltinPicture(d.image->sprite)) continue;
            r.color = {c.r, c.g, c.b, c.a};
            r.kind = d.image->sprite.empty() ? reference::Rect::Fill : reference::Rect::Picture;
            if (!d.image->sprite.empty()) r.file = (assets / d.image->sprite).string();
        } else {
            const tb::Color c = d.text->color;
            r.kind = reference::Rect::Words;
            r.color = {c.r, c.g, c.b, c.a};
            r.file = (assets / d.text->font).string();
            r.px = static_cast<int>(std::lround(d.text->fontSize * d.scale.y));
            r.words = d.text->text;
            r.at = {static_cast<int>(std::lround(d.centre.x)),
                    static_cast<int>(std::lround(d.centre.y)), 0, 0};
        }
        scene.rects.push_back(r);
    }
    return scene;
}

Target::Target() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
}

Target::~Target() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

namespace {

tb::SessionOptions options(const std::filesystem::path& assets,
                           const std::filesystem::path& cache) {
    registerGameComponents();
    tb::SessionOptions o;
    o.assets = assets;
    o.record = false;
    o.pictureCache = cache;
    return o;
}

}  // namespace

InProcessGame::InProcessGame(const std::filesystem::path& assets,
                             const std::filesystem::path& cache)
    : session(options(assets, cache)),
      painter(std::make_unique<tb::Painter>(target.renderer, session.templates())) {}

void InProcessGame::boot() {
    session.prefs().setInt("John", 1);
    session.loadStartScene();
    frame();
}

void InProcessGame::frame() {
    world().step();
    painter->paint(world(), tb::Viewport::fit(1024, 768));
    SDL_RenderFlush(target.renderer);
}

void InProcessGame::show(shell::GameScene scene) {
    shell::NavigationManager::instance().SetGameScene(scene);
    frame();
}

shell::GameScene levelScene(int level) {
    return static_cast<shell::GameScene>(static_cast<int>(shell::GameScene::LEVEL0) + level);
}

// The reference's first frame of a scene in this process: every picture rasterised, then drawn.
double referenceFirstFrameMs(const reference::Scene& scene) {
    Target target;
    const auto t = Clock::now();
    reference::Drawing drawing(target.renderer, scene);
    drawing.draw();
    SDL_RenderFlush(target.renderer);
    return msSince(t);
}

}  // namespace bench
