#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>

#include "platform/World.h"
#include "platform/render/Render.h"

namespace tb {

// A 1024 x 768 surface with SDL's software renderer on it: needs no display, so screenshots work
// in headless runs and tests.
struct RenderSystem::Offscreen {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Painter> painter;

    ~Offscreen() {
        painter.reset();  // its textures belong to the renderer
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

void shutDownSdlAtExit() {
    static const bool once = [] {
        std::atexit([] { SDL_Quit(); });
        return true;
    }();
    (void)once;
}

RenderSystem::RenderSystem(const TemplateLibrary& assets) : assets_(assets) {
    shutDownSdlAtExit();
}

RenderSystem::~RenderSystem() = default;

void RenderSystem::attach(Window* window) {
    windowPainter_.reset();
    window_ = window;
    if (window_)
        windowPainter_ =
            std::make_unique<Painter>(window_->sdlRenderer(), assets_, window_->pixelFormat());
}

void RenderSystem::draw(World&) {
    // The window mode draws once after each batch of steps (see present); a headless frame
    // draws nothing until a screenshot asks for it.
    pending_ = true;
}

void RenderSystem::present(World& world) {
    pending_ = false;
    if (!window_ || !windowPainter_) return;
    // Once more when the surface turns out to have been replaced while this frame was drawn.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (window_->surfaceReplaced()) {
            // Textures go with the old renderer.
            windowPainter_.reset();
            if (!window_->remakeRenderer()) return;
            windowPainter_ =
                std::make_unique<Painter>(window_->sdlRenderer(), assets_, window_->pixelFormat());
        }
        windowPainter_->paint(world, window_->viewport());
        if (window_->present()) return;
    }
}

SDL_Surface* RenderSystem::drawOffscreen(const World& world) {
    if (!offscreen_) {
        auto o = std::make_unique<Offscreen>();
        o->surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(kCanvasWidth),
                                                    static_cast<int>(kCanvasHeight), 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
        if (!o->surface) return nullptr;
        o->renderer = SDL_CreateSoftwareRenderer(o->surface);
        if (!o->renderer) return nullptr;
        o->painter = std::make_unique<Painter>(o->renderer, assets_);
        offscreen_ = std::move(o);
    }
    offscreen_->painter->paint(world, Viewport::fit(offscreen_->surface->w, offscreen_->surface->h),
                               true);
    SDL_RenderFlush(offscreen_->renderer);
    return SDL_DuplicateSurface(offscreen_->surface);
}

std::optional<std::string> RenderSystem::screenshot(const World& world,
                                                    const std::filesystem::path& file) {
    SDL_Surface* s = drawOffscreen(world);
    if (!s) return std::string("cannot draw off-screen: ") + SDL_GetError();
    const int rc = IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
    if (rc != 0) return "cannot write \"" + file.string() + "\": " + SDL_GetError();
    return std::nullopt;
}

}  // namespace tb
