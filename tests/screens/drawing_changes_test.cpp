// Drawing only what changed: a painter that draws each frame only where it differs from the frame
// before gives, pixel for pixel, what drawing the whole frame gives. Checked at every step of the
// real screens, from the main menu through the selection screen into each level and through its
// opening, while figures hop, hints pulse and wobble, particles fly and screens change.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <vector>

#include "platform/render/Render.h"
#include "screens/frame_play.h"

namespace {

// Draws each step's frame as the window draws it, then whole over it: where the whole drawing
// used the same pictures, the two must agree in every pixel.
class WholeFrameCheck {
  public:
    explicit WholeFrameCheck(tb::World& world) : world_(world) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_RGB888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        painter_ =
            std::make_unique<tb::Painter>(renderer_, world.templates(), SDL_PIXELFORMAT_RGB888);
        world_.frameTimed = [this](auto) { check(); };
    }
    ~WholeFrameCheck() {
        world_.frameTimed = nullptr;
        painter_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }

    int compared = 0, partial = 0, mismatched = 0;
    int64_t firstMismatch = -1;

  private:
    void check() {
        const auto drawables = tb::collectDrawables(world_);
        const tb::Viewport v = tb::Viewport::fit(1024, 768);
        painter_->paintChanges(world_, drawables, v);
        SDL_RenderFlush(renderer_);
        const tb::PixelRect area = painter_->lastStats().drawnArea;
        if (!area.empty() && !(area == tb::PixelRect{0, 0, 1024, 768})) ++partial;
        const auto* pixels = static_cast<const unsigned char*>(surface_->pixels);
        changed_.assign(pixels, pixels + surface_->h * surface_->pitch);
        painter_->paint(world_, drawables, v);
        SDL_RenderFlush(renderer_);
        const tb::PaintStats& whole = painter_->lastStats();
        // A picture rasterised now, at its final size, is not the one the changes were drawn with.
        if (whole.rasterised || whole.fromDisk || whole.approximate) return;
        ++compared;
        if (std::memcmp(changed_.data(), surface_->pixels, changed_.size()) != 0) {
            ++mismatched;
            if (firstMismatch < 0) firstMismatch = world_.frame();
        }
    }

    tb::World& world_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<tb::Painter> painter_;
    std::vector<unsigned char> changed_;
};

class ChangesOnly : public ::testing::TestWithParam<const char*> {
  protected:
    tbtest::Game game;
    WholeFrameCheck check{game.h.world()};
};

const char* const kLevelKeys[] = {"cookingfun", "doghouseRepairing", "fridgeCleaning",
                                  "dinnerTime", "plantingTime",      "roomCleaning",
                                  "dogFeeding", "toiletCleaning",    "dishesCleanup"};

}  // namespace

TEST_P(ChangesOnly, DrawTheSamePixelsAsTheWholeFrame) {
    game.boot();
    ASSERT_TRUE(game.toSelection());
    ASSERT_TRUE(game.toLevel(GetParam()));
    game.step(5 * 60);  // the opening, the unlock step and what it starts
    EXPECT_EQ(check.mismatched, 0) << "first in frame " << check.firstMismatch << " of "
                                   << check.compared << " frames compared";
    EXPECT_GT(check.compared, 300);
    EXPECT_GT(check.partial, 50) << "frames that change only a part of the screen";
}

INSTANTIATE_TEST_SUITE_P(Levels, ChangesOnly, ::testing::ValuesIn(kLevelKeys));

TEST(ChangesOnlyFixture, AStretchedOrTurnedPictureThatAChangeMeetsIsDrawnWhole) {
    // The renderer samples a stretched picture differently when it is cut at an edge, so a small
    // patch moving over the corner of a stretched photo and of a turned one must not cut them.
    tbtest::TempDir dir;
    std::filesystem::create_directories(dir / "art");
    std::filesystem::create_directories(dir / "fonts");
    std::filesystem::copy_file(tbtest::assetsDir() / "fonts" / "default.ttf",
                               dir / "fonts" / "default.ttf");
    SDL_Surface* noise = SDL_CreateRGBSurfaceWithFormat(0, 37, 29, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<Uint32*>(noise->pixels);
    for (int i = 0; i < 37 * 29; ++i)
        px[i] = 0xff000000u | (static_cast<Uint32>(i) * 2654435761u >> 8);
    IMG_SavePNG(noise, (dir / "art" / "noise.png").string().c_str());
    SDL_FreeSurface(noise);
    tbtest::Harness h(dir.path());
    h.spawn(R"({"name": "screen", "children": [
        {"name": "photo", "pos": [-150, 0], "size": [301, 257], "components": [{"type": "Image", "sprite": "art/noise.png"}]},
        {"name": "turned", "pos": [250, 0], "rot": 17, "size": [203, 151], "components": [{"type": "Image", "sprite": "art/noise.png"}]},
        {"name": "patch", "pos": [-300, 120], "size": [23, 19], "components": [{"type": "Image", "color": "#ff00ff"}]}]})");
    WholeFrameCheck check(h.world());
    for (int i = 0; i < 60; ++i) {
        h.find("patch").transform().localPosition.x += 9.5f;
        h.world().step();
    }
    EXPECT_EQ(check.mismatched, 0) << "first in frame " << check.firstMismatch;
    EXPECT_GT(check.compared, 50);
    EXPECT_GT(check.partial, 50);
}
