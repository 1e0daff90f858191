#pragma once
// Drawing: the scene's images and texts on the 1024 x 768 canvas, letterboxed onto a window or
// drawn off-screen for screenshots. SDL stays behind this header; callers see plain types.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Layout.h"
#include "engine/scene/Services.h"
#include "engine/scene/System.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;

namespace tb {

class World;
class GameObject;
class Image;
class Text;
class TemplateLibrary;

// What a frame shows, written down: the output's size and, back to front, the placement,
// picture, colour and words of everything that draws. Two frames with the same look draw the
// same pixels, so the second one need not be drawn.
class FrameLook {
  public:
    void take(const std::vector<Drawable>& drawables, const Viewport& v);
    bool operator==(const FrameLook&) const = default;
    bool empty() const { return bytes_.empty(); }
    void clear() { bytes_.clear(); }

  private:
    std::string bytes_;
};

// A rectangle of output pixels.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const PixelRect&) const = default;
};

// What a painter did in one frame (for benchmarks and the steady-frame rule).
struct PaintStats {
    int drawn = 0;            // images and texts copied
    int rotated = 0;          // of which went through the rotating path
    int modulated = 0;        // of which were tinted or faded
    int rasterised = 0;       // SVG rasterisations (a steady frame has none)
    int fromDisk = 0;         // rasterised pictures read back from the disk cache instead
    int decoded = 0;          // bitmap (PNG) textures made
    bool canvasCleared = true;  // false when an opaque background covered the whole canvas
    // Some picture in motion was stretched from another size: once it holds still, the next
    // frame draws it sharp at its own size, even if nothing else changes.
    bool approximate = false;
    // The output pixels drawn: all of them, or (paintChanges) only where the frame changed, in
    // rectangles apart from each other; drawnArea holds them all.
    std::vector<PixelRect> drawnAreas;
    PixelRect drawnArea;
    size_t textureBytes = 0;  // held by the cache after the frame
};

// A picture kept in memory under a made-up asset path, for the engine's own overlays (the
// advertisement placeholder) that have no file in the assets folder.
void addBuiltinPicture(const std::string& path, std::string svgText);
bool isBuiltinPicture(const std::string& path);

// Draws a world onto an SDL renderer. SVGs are rasterised at the size they are drawn and kept;
// while an object's drawn size keeps changing (a scale tween) the nearest kept size is
// stretched instead, and the exact size is rasterised once it holds still for a frame. A
// picture that a scale tween is growing is rasterised once at the size the tween reaches. When
// a root object (a screen) goes, its large textures that nothing else shows go with it.
class Painter {
  public:
    // `targetFormat` is the SDL pixel format drawn into (0: the renderer's window's, else 32-bit
    // ARGB); opaque pictures are kept in it, so copying them is a plain copy.
    Painter(SDL_Renderer* renderer, const TemplateLibrary& assets, uint32_t targetFormat = 0);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Clears the output and draws the whole world. With `exact`, every SVG is rasterised at the
    // size it is drawn in this very frame (screenshots).
    void paint(const World& world, Viewport viewport, bool exact = false);
    // The same with the world's drawables already collected (collectDrawables).
    void paint(const World& world, const std::vector<Drawable>& drawables, Viewport viewport,
               bool exact = false);
    // Draws only where this frame differs from the last one this painter drew, onto an output
    // that still holds that frame (a software renderer's surface). The pixels come out the same
    // as a whole paint's; lastStats().drawnArea says where they changed (empty: nowhere).
    void paintChanges(const World& world, const std::vector<Drawable>& drawables,
                      Viewport viewport);
    const PaintStats& lastStats() const { return stats_; }
    // Drops every cached texture (the output was lost or resized a lot).
    void dropTextures();
    // Fresh pictures reach the disk cache after the frame that drew them, written by a thread of
    // their own from the textures' pixels; this waits until all of those so far are written.
    void finishCacheWrites();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    PaintStats stats_;
};

// Renderer choices for the window.
enum class RendererKind { Automatic, Software, OpenGL };

struct WindowOptions {
    bool windowed = false;  // a resizable window instead of full screen
    RendererKind renderer = RendererKind::Automatic;
    std::string title = "Tumblebrook";
};

// Registers SDL_Quit to run at exit, once: only it closes the last of SDL (its D-Bus connection
// among them), whichever part of the program started SDL.
void shutDownSdlAtExit();

// Why this machine has no display to show a window on (an ssh session, a server), or empty when
// it seems to have one. Asked before SDL starts its video, so it answers without the complaints
// SDL's display probes print.
std::string missingDisplay();
// After SDL has started its video: why the driver it picked shows nothing (it fell back to its
// offscreen or dummy driver that nobody asked for), or empty.
std::string videoDriverWithoutDisplay();

// The exit status when the display goes away under the window.
constexpr int kDisplayLostStatus = 1;
// Makes the loss of the display (on X11, of the connection to the X server) end the game at once:
// the work of the WhenDisplayLost alive then runs (the save), a line on standard error says what
// happened, and the process ends with kDisplayLostStatus without running the exit handlers,
// which would wait on the dead connection for ever. Window::open calls it once SDL's video runs;
// false where it does not apply (another video driver) or libX11 cannot be found.
bool watchForLostDisplay();
// While one lives, `finish` runs when the display is lost; it says whether everything is saved.
class WhenDisplayLost {
  public:
    explicit WhenDisplayLost(std::function<bool()> finish);
    ~WhenDisplayLost();
    WhenDisplayLost(const WhenDisplayLost&) = delete;
    WhenDisplayLost& operator=(const WhenDisplayLost&) = delete;
};

// Why a window could not be opened.
struct WindowError {
    std::string message;
    bool noDisplay = false;  // nothing to show a window on at all, rather than a failing one
};

// The game's window and its renderer. Full screen covers the desktop, with the canvas
// letterboxed and drawn at the display's own resolution.
class Window {
  public:
    // Opens the window; nullptr and why when the display or renderer cannot be had (the second
    // form gives only the message).
    static std::unique_ptr<Window> open(const WindowOptions& options, WindowError& error);
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdlWindow() const { return window_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    // The renderer SDL gave us ("software", "opengl", ...).
    std::string rendererName() const;
    // Shows what was drawn (with areas, only those parts changed since the last present);
    // false when the window's surface was replaced before it could be shown (the frame must be
    // drawn again on a new renderer).
    bool present();
    bool present(const std::vector<PixelRect>& areas);
    // Whether what was drawn stays in the output after it is shown, so the next frame may draw
    // only what changed (a software renderer on the window's own surface). Other renderers'
    // buffers hold nothing worth keeping once shown.
    bool keepsPixels() const { return onSurface_; }
    // Software drawing goes into the window's own surface, which SDL replaces whenever it
    // recomputes the window's size (going full screen on a screen of the same size included),
    // not only when the size changes: then the renderer must be made again (and everything
    // drawn with it). The window events that can replace it mark it as possibly replaced.
    void surfaceMayHaveChanged() { surfaceStale_ = onSurface_; }
    bool surfaceReplaced() const;
    bool remakeRenderer();
    // The pixel format drawn into.
    uint32_t pixelFormat() const;
    bool vsync() const { return vsync_; }
    // Frames per second of the display the window is on (60 when it cannot tell).
    int refreshRate() const;
    Viewport viewport() const;
    // Window coordinates (mouse, touch scaled to the window) as canvas points.
    Vec2 windowToCanvas(float x, float y) const;
    // Full screen on or off. Asked before the window is shown (at start), it waits until the
    // first frame is up: some window managers take a while to answer, and the first frame
    // should not wait for them.
    void setFullScreen(bool on);
    bool windowed() const { return options_.windowed; }
    // Shows the window (it opens hidden).
    void show();
    // Carries out a screen-mode change asked for before the window was shown.
    void applyPendingMode();

  private:
    Window() = default;
    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool vsync_ = false;
    bool shown_ = false;
    bool videoStarted_ = false;
    bool onSurface_ = false;  // a software renderer on the window's surface
    bool surfaceStale_ = false;  // SDL may have replaced that surface since the renderer was made
    std::optional<bool> pendingFullScreen_;
};

// Frame phase 8. Headless it draws nothing per frame; the window mode draws after each batch of
// steps, and only when the frame looks different from the one on the screen; either can draw the
// current frame off-screen to a PNG at any time.
class RenderSystem : public System {
  public:
    explicit RenderSystem(const TemplateLibrary& assets);
    ~RenderSystem() override;

    // Draws onto this window from now on (nullptr: back to headless).
    void attach(Window* window);
    Window* window() const { return window_; }
    // Headless runs that stand in for a window: from now on every step ends with a present onto
    // a 1024 x 768 off-screen output, drawn the way the window draws (tests count what is drawn).
    void presentOffscreen();
    void draw(World&) override;
    // Draws the world into the window and shows it, when it looks different from the frame shown
    // last, or the window asked for a redraw (see redraw). Returns whether a frame was drawn.
    bool present(World& world);
    // What is on the output may be gone or stale (the window was exposed, resized or shown again,
    // the graphics device was reset): the next present draws whatever the frame looks like.
    void redraw() { redraw_ = true; }
    // Frames drawn and shown so far.
    int64_t framesPresented() const { return presented_; }
    // The world's frame counter when a frame was last drawn and shown (-1 before the first).
    int64_t lastPresentedStep() const { return lastPresentedStep_; }
    // What the stand-in output of presentOffscreen shows now (nullptr without one).
    const SDL_Surface* presentedPixels() const;
    // Draws the current frame off-screen, 1024 x 768, and writes it as a PNG. Returns an error
    // message, or nothing when the file was written.
    std::optional<std::string> screenshot(const World& world, const std::filesystem::path& file);
    // Draws the current frame off-screen and returns the surface (the caller frees it with
    // SDL_FreeSurface); for tests and benchmarks.
    SDL_Surface* drawOffscreen(const World& world);
    const Painter* windowPainter() const { return windowPainter_.get(); }
    // The window's textures were lost (the graphics device was reset): make them again.
    void dropWindowTextures() {
        if (windowPainter_) windowPainter_->dropTextures();
        redraw();
    }

  private:
    struct Offscreen;
    // The canvas's own size, 32-bit, with SDL's software renderer on it (made once).
    static bool makeOffscreen(std::unique_ptr<Offscreen>& out, const TemplateLibrary& assets);
    // Draws the frame on the window's or the stand-in's output if it needs drawing (only what
    // changed, on an output that keeps its pixels); whether any pixel changed.
    bool presentTo(World& world, Painter& painter, Viewport viewport, bool keepsPixels);
    // Counts a frame shown.
    void countPresent(const World& world);
    const TemplateLibrary& assets_;
    Window* window_ = nullptr;
    std::unique_ptr<Painter> windowPainter_;
    std::unique_ptr<Offscreen> offscreen_;  // screenshots: every picture exact
    std::unique_ptr<Offscreen> standIn_;    // headless presents
    FrameLook shown_;                       // what the output shows now
    FrameLook next_;
    std::vector<Drawable> drawables_;  // the frame being looked at
    bool redraw_ = true;               // draw the whole frame next time, whatever it looks like
    bool sharpen_ = false;  // draw next time: a picture was stretched and now holds still
    int64_t presented_ = 0;
    int64_t lastPresentedStep_ = -1;
};

// Display service of the window mode: the screen-mode request switches the window to full screen
// (unless the player asked for a window) and never-sleep keeps the screen saver off.
std::unique_ptr<DisplayService> makeWindowDisplay(Window& window);

// Shuts SDL down when the program exits (once, however often it is called), which also frees
// what SDL keeps per thread for the main thread.
void shutDownSdlAtExit();

// Rasterises SVG text to fit width x height (one may be 0), cut into bands over `threads` threads
// where the picture allows it. The caller frees the surface. For tests and benchmarks.
SDL_Surface* rasteriseSvgText(const std::string& svg, int width, int height, int threads = 1);
// Whether an SVG draws the same when rasterised in bands (nothing measured against the view).
bool svgCanBeBanded(const std::string& svg);

// Decoding checks used when templates load: throw LoadError when a picture or font cannot be
// read. Results are remembered per file (and its size and time), so loading the same art again
// costs nothing.
void checkPictureFile(const std::filesystem::path& file);
void checkFontFile(const std::filesystem::path& file);
// Decodes these pictures in parallel ahead of their checks, which then only look the answers up
// (a screen's pictures when it is first needed).
void prewarmPictureChecks(const std::vector<std::filesystem::path>& files);

// Forgets every picture file decoded so far, so the next use reads it again as a new run would
// (benchmarks of a first visit).
void forgetDecodedPictures();

// Keeps rasterised pictures on disk in `folder` (empty: nowhere), so later runs and later visits
// to a screen decode them instead of rasterising. The window mode uses the user's cache folder.
void usePictureCache(const std::filesystem::path& folder);
// The folder the window mode keeps pictures in (under the XDG cache folder; empty when unknown).
std::filesystem::path defaultPictureCache();

}  // namespace tb
