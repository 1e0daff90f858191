// The real screens drawn every frame off-screen, as the window mode draws them: once a screen's
// first frame is up, nothing more is rasterised while it idles (the menu's banner glides in and
// its star grows; the cake kitchen's tools pulse), and the screen that went leaves no large
// texture behind.
#include <SDL.h>

#include "platform/render/Render.h"
#include "screens/frame_play.h"

namespace {

class SteadyScreens : public ::testing::Test {
  protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        painter = std::make_unique<tb::Painter>(renderer, game.h.session().templates());
    }
    void TearDown() override {
        painter.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    const tb::PaintStats& paint() {
        painter->paint(game.h.world(), tb::Viewport::fit(1024, 768));
        return painter->lastStats();
    }
    // Steps and draws `frames` frames; the rasterisations in them.
    int run(int frames) {
        int rasterised = 0;
        for (int i = 0; i < frames; ++i) {
            game.step();
            rasterised += paint().rasterised;
        }
        return rasterised;
    }

    tbtest::Game game;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<tb::Painter> painter;
};

}  // namespace

TEST_F(SteadyScreens, TheMainMenuRasterisesOnlyInItsFirstFrame) {
    game.boot();
    EXPECT_GT(paint().rasterised, 0);
    EXPECT_EQ(run(300), 0) << "the title's glide and its growing star included";
}

TEST_F(SteadyScreens, TheCakeKitchenIdlesWithoutRasterising) {
    game.boot();
    paint();
    ASSERT_TRUE(game.toSelection());
    paint();
    ASSERT_TRUE(game.toLevel("cookingfun"));
    ASSERT_TRUE(game.play("expect screen LEVEL0\n"));
    run(300);  // the opening routine shows what the child starts with
    EXPECT_EQ(run(300), 0);
    // Only the kitchen's own pictures are held: the menu's and the selection's full-screen
    // backgrounds went with their screens.
    EXPECT_LT(paint().textureBytes, 2 * 1024u * 768u * 4u);
}
