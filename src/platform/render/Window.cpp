#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/render/Render.h"

namespace tb {
namespace {

// Whether the machine can have a graphics processor at all. On desktop Linux a GPU shows up as
// a DRM device; without one, "accelerated" OpenGL would be Mesa drawing in software, slower to
// start and heavier than SDL's own software renderer.
bool mayHaveGpu() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code ec;
    return std::filesystem::exists("/dev/dri", ec);
#else
    return true;
#endif
}

// Whether an OpenGL renderer is really drawn in software (llvmpipe, softpipe, swrast).
bool softwareOpenGL(SDL_Renderer* r) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    const unsigned kRendererName = 0x1F01;  // GL_RENDERER
    const auto* name = reinterpret_cast<const char*>(getString(kRendererName));
    if (!name) return false;
    const std::string n = name;
    return n.find("llvmpipe") != std::string::npos || n.find("softpipe") != std::string::npos ||
           n.find("swrast") != std::string::npos ||
           n.find("Software Rasterizer") != std::string::npos;
}

// Chooses and makes the renderer. Automatic takes an accelerated one where the machine has one
// and falls back to software drawing.
SDL_Renderer* makeRenderer(SDL_Window* window, RendererKind kind, bool& vsync, bool& onSurface,
                           std::string& error) {
    onSurface = false;
    auto byName = [](const char* name) {
        for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
            SDL_RendererInfo info;
            if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string(info.name) == name) return i;
        }
        return -2;
    };
    SDL_Renderer* r = nullptr;
    if (kind == RendererKind::OpenGL) {
        const int index = byName("opengl");
        if (index < 0) {
            error = "this build of SDL has no OpenGL renderer";
            return nullptr;
        }
        r = SDL_CreateRenderer(window, index, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!r) r = SDL_CreateRenderer(window, index, SDL_RENDERER_ACCELERATED);
    } else if (kind == RendererKind::Automatic && mayHaveGpu()) {
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (r && softwareOpenGL(r)) {
            SDL_DestroyRenderer(r);
            r = nullptr;
            error = "recreate";  // the window was made for OpenGL: the caller makes a plain one
            return nullptr;
        }
    }
    if (!r && kind != RendererKind::OpenGL) {
        // Drawing straight into the window's own pixels: SDL's accelerated framebuffer would hold
        // several extra full-screen copies for nothing, and its window renderer measured a third
        // slower than a software renderer on the window's surface.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_Surface* surface = SDL_GetWindowSurface(window))
            r = SDL_CreateSoftwareRenderer(surface);
        onSurface = r != nullptr;
        if (onSurface) {
            vsync = false;
            return r;
        }
    }
    if (!r) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    vsync = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    return r;
}

class WindowDisplayService : public DisplayService {
  public:
    explicit WindowDisplayService(Window& w) : window_(w) {}
    void requestScreenMode(int width, int height, bool fullScreen) override {
        DisplayService::requestScreenMode(width, height, fullScreen);
        // The canvas is letterboxed into whatever the window is, so the size asked for needs no
        // mode change; full screen covers the desktop, sharp at its own resolution.
        if (!window_.windowed()) window_.setFullScreen(fullScreen);
    }
    void setSleepTimeout(int timeout) override {
        DisplayService::setSleepTimeout(timeout);
        if (timeout < 0)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }

  private:
    Window& window_;
};

}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& error) {
    WindowError e;
    auto w = open(options, e);
    error = e.message;
    return w;
}

std::unique_ptr<Window> Window::open(const WindowOptions& options, WindowError& failure) {
    if (const std::string why = missingDisplay(); !why.empty()) {
        failure = {"there is no display to show the game on (" + why + ")", true};
        return nullptr;
    }
    std::string& error = failure.message;
    // The game itself decides when the screen must stay awake.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Touch is read as touch; the mouse must not pretend to be a finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (options.renderer == RendererKind::Software)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open the display: ") + SDL_GetError();
        return nullptr;
    }
    shutDownSdlAtExit();
    watchForLostDisplay();
    auto w = std::unique_ptr<Window>(new Window());
    w->videoStarted_ = true;
    if (const std::string why = videoDriverWithoutDisplay(); !why.empty()) {
        failure = {"there is no display to show the game on (" + why + ")", true};
        return nullptr;  // the destructor stops the video again
    }
    w->options_ = options;
    // Hidden until the first frame is drawn, so the start-up screen mode request does not flash
    // a window of the wrong size.
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    if (options.renderer == RendererKind::OpenGL) flags |= SDL_WINDOW_OPENGL;
    w->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight), flags);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->window_, 320, 240);
    w->renderer_ = makeRenderer(w->window_, options.renderer, w->vsync_, w->onSurface_, error);
    if (!w->renderer_ && error == "recreate") {
        // OpenGL turned out to be drawn in software: SDL's software renderer on a fresh window
        // starts faster and needs less memory.
        error.clear();
        SDL_DestroyWindow(w->window_);
        w->window_ =
            SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight),
                             flags & ~static_cast<Uint32>(SDL_WINDOW_OPENGL));
        if (!w->window_) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return nullptr;
        }
        SDL_SetWindowMinimumSize(w->window_, 320, 240);
        w->renderer_ =
            makeRenderer(w->window_, RendererKind::Software, w->vsync_, w->onSurface_, error);
    }
#ifdef __EMSCRIPTEN__
    // A browser without WebGL gets the software renderer, whose picture SDL copies onto the
    // canvas at one pixel per point: on a high-density screen it would fill only a corner of the
    // canvas. Such a canvas keeps the page's own size instead, and the browser scales it up.
    if (w->renderer_ && w->onSurface_ && (flags & SDL_WINDOW_ALLOW_HIGHDPI)) {
        SDL_DestroyRenderer(w->renderer_);
        w->renderer_ = nullptr;
        SDL_DestroyWindow(w->window_);
        w->window_ =
            SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight),
                             flags & ~static_cast<Uint32>(SDL_WINDOW_ALLOW_HIGHDPI));
        if (!w->window_) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return nullptr;
        }
        w->renderer_ =
            makeRenderer(w->window_, RendererKind::Software, w->vsync_, w->onSurface_, error);
    }
#endif
    if (!w->renderer_) return nullptr;  // the destructor closes the window
    return w;
}

Window::~Window() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Window::surfaceReplaced() const {
    if (!onSurface_) return false;
    if (surfaceStale_) return true;
    int w = 0, h = 0, rw = 0, rh = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    SDL_GetRendererOutputSize(renderer_, &rw, &rh);
    return w != rw || h != rh;
}

bool Window::remakeRenderer() {
    if (!onSurface_) return true;
    // The old surface goes when SDL makes the new one, so its renderer must go first.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    surfaceStale_ = false;
    if (SDL_Surface* surface = SDL_GetWindowSurface(window_))
        renderer_ = SDL_CreateSoftwareRenderer(surface);
    return renderer_ != nullptr;
}

uint32_t Window::pixelFormat() const {
    if (onSurface_)
        if (SDL_Surface* s = SDL_GetWindowSurface(window_)) return s->format->format;
    return SDL_GetWindowPixelFormat(window_);
}

bool Window::present() {
    if (!renderer_) return true;
    SDL_RenderPresent(renderer_);  // draws what is queued
    // SDL refuses a surface it has since replaced (and would keep refusing it).
    if (onSurface_ && SDL_UpdateWindowSurface(window_) != 0) surfaceStale_ = true;
    return !surfaceStale_;
}

bool Window::present(const std::vector<PixelRect>& areas) {
    if (!renderer_ || !onSurface_) return present();
    SDL_RenderPresent(renderer_);
    // Only the changed pixels go to the display: a hint that pulses in a corner costs its own
    // size, not the screen's.
    std::vector<SDL_Rect> rects;
    for (const PixelRect& a : areas) rects.push_back({a.x, a.y, a.w, a.h});
    if (SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) != 0)
        surfaceStale_ = true;
    return !surfaceStale_;
}

std::string Window::rendererName() const {
    SDL_RendererInfo info;
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return "none";
    return info.name;
}

int Window::refreshRate() const {
    SDL_DisplayMode mode;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    if (SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return kFramesPerSecond;
}

Viewport Window::viewport() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return Viewport::fit(w, h);
}

Vec2 Window::windowToCanvas(float x, float y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    const Viewport v = viewport();
    // Window points to output pixels (they differ on high-density screens).
    const float kx = static_cast<float>(v.outputWidth) / std::max(1, ww);
    const float ky = static_cast<float>(v.outputHeight) / std::max(1, wh);
    return v.toCanvas({x * kx, y * ky});
}

void Window::setFullScreen(bool on) {
    if (!shown_) {
        pendingFullScreen_ = on;
        return;
    }
    if (on) {
        // First cover the display with a borderless window: that is all a display with no window
        // manager (a bare X server, a kiosk) can do, and it already looks right there. Then ask
        // for real full screen, which window managers honour.
        SDL_Rect bounds;
        const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
        if (SDL_GetDisplayBounds(display, &bounds) == 0) {
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, bounds.x, bounds.y);
            SDL_SetWindowSize(window_, bounds.w, bounds.h);
        }
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight));
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
}

void Window::show() {
    SDL_ShowWindow(window_);
    shown_ = true;
}

void Window::applyPendingMode() {
    if (!pendingFullScreen_) return;
    const bool on = *pendingFullScreen_;
    pendingFullScreen_.reset();
    setFullScreen(on);
}

std::unique_ptr<DisplayService> makeWindowDisplay(Window& window) {
    return std::make_unique<WindowDisplayService>(window);
}

}  // namespace tb
