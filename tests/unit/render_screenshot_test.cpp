// Drawing, checked pixel by pixel on a tiny fixture screen drawn off-screen (no display): the
// hierarchy order, canvas layers, tint and alpha, mirroring, rotation, SVG and PNG pictures,
// text, and the screenshot file.
#include <SDL.h>
#include <SDL_image.h>

#include <fstream>

#include "platform/render/Render.h"
#include "support/Harness.h"

using tbtest::Harness;
using tbtest::TempDir;

namespace {

struct Rgb {
    int r, g, b;
};

Rgb pixel(SDL_Surface* s, int x, int y) {
    Uint8 r, g, b;
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    SDL_GetRGB(*reinterpret_cast<const Uint32*>(row + x * 4), s->format, &r, &g, &b);
    return {r, g, b};
}

// Canvas pixel of a point given relative to the screen centre, y up.
int cx(float x) {
    return static_cast<int>(512 + x);
}
int cy(float y) {
    return static_cast<int>(384 - y);
}

::testing::AssertionResult near(Rgb got, Rgb want, int tolerance = 3) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << got.r << "," << got.g << "," << got.b << ") want (" << want.r << ","
           << want.g << "," << want.b << ")";
}

const Rgb kCream{255, 244, 224}, kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0};

class Screenshot : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(dir / "art");
        auto write = [&](const char* name, const char* text) {
            std::ofstream(dir / "art" / name) << text;
        };
        write(
            "white.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
            R"(<rect width="10" height="10" fill="#ffffff"/></svg>)");
        write(
            "red.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
            R"(<rect width="10" height="10" fill="#ff0000"/></svg>)");
        // Blue on the left half only.
        write(
            "half.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
            R"(<rect width="5" height="10" fill="#0000ff"/></svg>)");
        SDL_Surface* png = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(png, nullptr, SDL_MapRGBA(png->format, 0, 255, 0, 255));
        IMG_SavePNG(png, (dir / "art" / "green.png").string().c_str());
        SDL_FreeSurface(png);
        std::filesystem::create_directories(dir / "fonts");
        std::filesystem::copy_file(tbtest::assetsDir() / "fonts" / "default.ttf",
                                   dir / "fonts" / "default.ttf");
        h = std::make_unique<Harness>(dir.path());
    }
    SDL_Surface* draw() { return h->world().system<tb::RenderSystem>()->drawOffscreen(h->world()); }

    TempDir dir;
    std::unique_ptr<Harness> h;
};

}  // namespace

TEST_F(Screenshot, TheFixtureScreenDrawsTheExpectedPixels) {
    h->spawn(R"({"name": "screen", "components": [{"type": "Canvas"}], "children": [
        {"name": "red", "size": [100, 100], "components": [{"type": "Image", "sprite": "art/red.svg"}]},
        {"name": "veil", "pos": [25, 0], "size": [50, 100], "components": [
            {"type": "Image", "sprite": "art/white.svg", "color": [0, 0, 255, 128]}]},
        {"name": "mirrored", "pos": [-300, 0], "size": [100, 100], "scale": [-1, 1, 1],
         "components": [{"type": "Image", "sprite": "art/half.svg"}]},
        {"name": "bar", "pos": [300, 0], "rot": [0, 0, 90], "size": [200, 20],
         "components": [{"type": "Image", "sprite": "art/red.svg"}]},
        {"name": "photo", "pos": [0, 250], "size": [64, 64], "components": [{"type": "Image", "sprite": "art/green.png"}]},
        {"name": "hiddenOne", "active": false, "size": [300, 300], "components": [{"type": "Image", "sprite": "art/half.svg"}]},
        {"name": "off", "pos": [0, -250], "size": [80, 80], "components": [{"type": "Image", "sprite": "art/red.svg", "enabled": false}]},
        {"name": "words", "pos": [0, -200], "size": [400, 80], "components": [
            {"type": "Text", "text": "Hi", "fontSize": 60, "color": [0, 0, 255, 255]}]}]})");
    SDL_Surface* s = draw();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(near(pixel(s, 5, 5), kCream)) << "the canvas is cleared to cream";
    EXPECT_TRUE(near(pixel(s, cx(-25), cy(0)), kRed));
    EXPECT_TRUE(near(pixel(s, cx(25), cy(0)), Rgb{127, 0, 128}, 4))
        << "white tinted blue at alpha 128 over red";
    EXPECT_TRUE(near(pixel(s, cx(-300 + 25), cy(0)), kBlue))
        << "mirrored: the blue half is on the right";
    EXPECT_TRUE(near(pixel(s, cx(-300 - 25), cy(0)), kCream));
    EXPECT_TRUE(near(pixel(s, cx(300), cy(80)), kRed))
        << "turned a quarter: the bar stands upright";
    EXPECT_TRUE(near(pixel(s, cx(380), cy(0)), kCream));
    EXPECT_TRUE(near(pixel(s, cx(0), cy(250)), kGreen)) << "the PNG is stretched to its rectangle";
    EXPECT_TRUE(near(pixel(s, cx(30), cy(280)), kGreen));
    EXPECT_TRUE(near(pixel(s, cx(0), cy(-250)), kCream)) << "a disabled image is not drawn";
    EXPECT_TRUE(near(pixel(s, cx(-120), cy(120)), kCream)) << "nor is an inactive object";
    int inked = 0;
    for (int y = cy(-170); y < cy(-230); ++y)
        for (int x = cx(-60); x < cx(60); ++x)
            if (near(pixel(s, x, y), kBlue, 40)) ++inked;
    EXPECT_GT(inked, 200) << "the text is drawn in its colour";
    SDL_FreeSurface(s);
}

TEST_F(Screenshot, LayersAndLaterSiblingsAreOnTop) {
    h->spawn(R"({"name": "popup", "components": [{"type": "Canvas", "sortOrder": 10}], "children": [
        {"name": "top", "pos": [-200, 0], "size": [100, 100], "components": [{"type": "Image", "sprite": "art/half.svg"}]}]})");
    h->spawn(R"({"name": "screen", "components": [{"type": "Canvas"}], "children": [
        {"name": "under", "pos": [-200, 0], "size": [100, 100], "components": [{"type": "Image", "sprite": "art/red.svg"}]},
        {"name": "a", "pos": [200, 0], "size": [100, 100], "components": [{"type": "Image", "sprite": "art/red.svg"}]},
        {"name": "b", "pos": [200, 0], "size": [100, 100], "components": [{"type": "Image", "sprite": "art/half.svg"}]}]})");
    SDL_Surface* s = draw();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(near(pixel(s, cx(-225), cy(0)), kBlue))
        << "the lifted canvas is above the later root";
    EXPECT_TRUE(near(pixel(s, cx(-175), cy(0)), kRed));
    EXPECT_TRUE(near(pixel(s, cx(175), cy(0)), kBlue)) << "the later sibling on top";
    EXPECT_TRUE(near(pixel(s, cx(225), cy(0)), kRed));
    SDL_FreeSurface(s);
}

TEST_F(Screenshot, AnImageWithNoPictureIsARectangleOfItsColour) {
    h->spawn(R"({"name": "screen", "components": [{"type": "Canvas"}], "children": [
        {"name": "plain", "pos": [-200, 0], "size": [100, 60], "components": [{"type": "Image", "color": "#0000ff"}]},
        {"name": "turned", "pos": [200, 0], "rot": 90, "size": [200, 20], "components": [{"type": "Image", "color": "#ff0000"}]},
        {"name": "clear", "size": [100, 100], "components": [{"type": "Image", "color": [0, 255, 0, 0]}]}]})");
    SDL_Surface* s = draw();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(near(pixel(s, cx(-200), cy(0)), kBlue));
    EXPECT_TRUE(near(pixel(s, cx(-200), cy(40)), kCream)) << "only its rectangle";
    EXPECT_TRUE(near(pixel(s, cx(200), cy(80)), kRed)) << "turned with its object";
    EXPECT_TRUE(near(pixel(s, cx(280), cy(0)), kCream));
    EXPECT_TRUE(near(pixel(s, cx(0), cy(0)), kCream)) << "alpha 0 draws nothing (an invisible touch area)";
    SDL_FreeSurface(s);
}

TEST_F(Screenshot, APictureThatCannotBeDrawnAtRunTimeIsSkipped) {
    auto& screen = h->spawn(R"({"name": "screen", "children": [
        {"name": "pic", "size": [100, 100], "components": [{"type": "Image", "sprite": "art/red.svg"}]}]})");
    // Game code may set any path: outside the assets folder, missing or broken, nothing is drawn.
    std::ofstream(dir / "art" / "broken.svg") << "not a picture";
    for (const char* sprite :
         {"../outside.svg", "art/missing.svg", "art/broken.svg", "/etc/passwd"}) {
        screen.child(0).getComponent<tb::Image>().sprite = sprite;
        SDL_Surface* s = draw();
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(near(pixel(s, cx(0), cy(0)), kCream)) << sprite;
        SDL_FreeSurface(s);
    }
}
