// The window's software drawing in this process, on SDL's window-less video driver (its display
// is 1024 x 768, the canvas's size): what the window's surface holds after a frame is the frame
// the game drew, also once SDL has given the window a new surface of the same size, as going
// full screen on such a screen does. (tests/window/run.sh looks at a real X server's pixels.)
#include <SDL.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/input/InputSystem.h"
#include "platform/render/Render.h"
#include "platform/window/WindowLoop.h"
#include "screens/frame_play.h"

namespace {

// The share of pixels of two surfaces of the same size that differ by more than a little.
double differing(SDL_Surface* a, SDL_Surface* b) {
    long differ = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            auto at = [x, y](SDL_Surface* s) {
                Uint8 r, g, b;
                const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
                SDL_GetRGB(*reinterpret_cast<const Uint32*>(row + x * 4), s->format, &r, &g, &b);
                return std::array<int, 3>{r, g, b};
            };
            const auto p = at(a), q = at(b);
            for (int c = 0; c < 3; ++c)
                if (std::abs(p[c] - q[c]) > 8) {
                    ++differ;
                    break;
                }
        }
    return static_cast<double>(differ) / (a->w * a->h);
}

class WindowSurface : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const char* v = std::getenv("SDL_VIDEODRIVER")) videoDriver = v;
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        tb::WindowOptions options;
        options.renderer = tb::RendererKind::Software;
        std::string error;
        window = tb::Window::open(options, error);
        ASSERT_TRUE(window) << error;
        screen = game.h.world().system<tb::RenderSystem>();
        screen->attach(window.get());
    }
    void TearDown() override {
        if (screen) screen->attach(nullptr);  // its textures belong to the window's renderer
        window.reset();
        if (videoDriver)
            setenv("SDL_VIDEODRIVER", videoDriver->c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
    }

    tbtest::Game game;
    std::optional<std::string> videoDriver;
    std::unique_ptr<tb::Window> window;
    tb::RenderSystem* screen = nullptr;
};

}  // namespace

TEST_F(WindowSurface, ShowsTheFrameDrawnAfterFullScreenGaveItANewSurfaceOfTheSameSize) {
    game.boot();
    window->show();
    screen->present(game.h.world());
    SDL_Surface* before = SDL_GetWindowSurface(window->sdlWindow());
    ASSERT_EQ(before->w, 1024);
    window->setFullScreen(true);
    game.step(180);  // the banner glides in
    tb::PrimaryPointer pointer;
    ASSERT_TRUE(tb::pumpWindowEvents(game.h.world(), *window, pointer));
    screen->present(game.h.world());

    SDL_Surface* shown = SDL_GetWindowSurface(window->sdlWindow());
    SDL_Surface* drawn = screen->drawOffscreen(game.h.world());
    ASSERT_TRUE(shown && drawn);
    ASSERT_EQ(shown->w, drawn->w);
    ASSERT_EQ(shown->h, drawn->h);
    EXPECT_LT(differing(shown, drawn), 0.01);
    SDL_FreeSurface(drawn);
}
