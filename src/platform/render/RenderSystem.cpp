#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>

#include "engine/scene/World.h"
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
    shown_.clear();
    redraw_ = true;
}

bool RenderSystem::makeOffscreen(std::unique_ptr<Offscreen>& out, const TemplateLibrary& assets) {
    if (out) return true;
    auto o = std::make_unique<RenderSystem::Offscreen>();
    o->surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(kCanvasWidth),
                                                static_cast<int>(kCanvasHeight), 32,
                                                SDL_PIXELFORMAT_ARGB8888);
    if (!o->surface) return false;
    o->renderer = SDL_CreateSoftwareRenderer(o->surface);
    if (!o->renderer) return false;
    o->painter = std::make_unique<Painter>(o->renderer, assets);
    out = std::move(o);
    return true;
}

void RenderSystem::presentOffscreen() {
    makeOffscreen(standIn_, assets_);
    shown_.clear();
    redraw_ = true;
}

const SDL_Surface* RenderSystem::presentedPixels() const {
    return standIn_ ? standIn_->surface : nullptr;
}

void RenderSystem::draw(World& world) {
    // The window mode presents once after each batch of steps (see present); a headless frame
    // draws nothing until a screenshot asks for it, unless it stands in for a window.
    if (standIn_ && !window_ &&
        presentTo(world, *standIn_->painter,
                  Viewport::fit(standIn_->surface->w, standIn_->surface->h), true)) {
        SDL_RenderFlush(standIn_->renderer);
        countPresent(world);
    }
}

bool RenderSystem::present(World& world) {
    if (!window_ || !windowPainter_) return false;
    // Once more when the surface turns out to have been replaced while this frame was drawn.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (window_->surfaceReplaced()) {
            // Textures go with the old renderer, and the new surface holds nothing yet.
            windowPainter_.reset();
            if (!window_->remakeRenderer()) return false;
            windowPainter_ =
                std::make_unique<Painter>(window_->sdlRenderer(), assets_, window_->pixelFormat());
            redraw_ = true;
        }
        if (!presentTo(world, *windowPainter_, window_->viewport(), window_->keepsPixels()))
            return false;
        const PaintStats& drawn = windowPainter_->lastStats();
        const Viewport v = window_->viewport();
        const bool whole = drawn.drawnArea == PixelRect{0, 0, v.outputWidth, v.outputHeight};
        if (whole ? window_->present() : window_->present(drawn.drawnAreas)) {
            countPresent(world);
            return true;
        }
        redraw_ = true;
    }
    return false;
}

void RenderSystem::countPresent(const World& world) {
    ++presented_;
    lastPresentedStep_ = world.frame();
}

bool RenderSystem::presentTo(World& world, Painter& painter, Viewport viewport, bool keepsPixels) {
    collectDrawables(world, drawables_);
    const std::vector<Drawable>& drawables = drawables_;
    next_.take(drawables, viewport);
    const bool whole = redraw_;
    if (!whole && !sharpen_ && next_ == shown_) return false;
    if (whole || !keepsPixels)
        painter.paint(world, drawables, viewport);
    else
        painter.paintChanges(world, drawables, viewport);
    std::swap(shown_, next_);
    const PaintStats& stats = painter.lastStats();
    // A picture that was stretched while it moved is drawn sharp as soon as it holds still.
    redraw_ = false;
    sharpen_ = stats.approximate;
    // Moves smaller than a pixel change nothing on the output: nothing to show.
    return !stats.drawnArea.empty();
}

SDL_Surface* RenderSystem::drawOffscreen(const World& world) {
    if (!makeOffscreen(offscreen_, assets_)) return nullptr;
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
