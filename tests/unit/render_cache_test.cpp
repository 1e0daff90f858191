// The picture cache: SVGs rasterised once per drawn size (none in a steady frame, none while a
// size keeps changing, one once it holds still), banded rasterisation equal to the whole, and
// the decoding checks that stop a load on a broken picture, sound or font.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <fstream>
#include <regex>

#include "engine/motion/Tween.h"
#include "platform/render/Render.h"
#include "support/Harness.h"
#include "support/Program.h"

using tbtest::Harness;
using tbtest::TempDir;

namespace {

// A picture with enough shapes and gradients to show any seam between bands.
constexpr const char* kScene =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300" viewBox="0 0 400 300">)"
    R"(<defs><linearGradient id="sky" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0" stop-color="#8fd3f4"/>)"
    R"(<stop offset="1" stop-color="#fff4e0"/></linearGradient></defs>)"
    R"svg(<rect width="400" height="300" fill="url(#sky)"/>)svg"
    R"(<circle cx="200" cy="150" r="97.3" fill="#ffd35c" stroke="#3b2c35" stroke-width="4"/>)"
    R"(<path d="M10 290 Q 200 20 390 290" fill="none" stroke="#b36bd8" stroke-width="7"/></svg>)";

class Cache : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(dir / "art");
        std::ofstream(dir / "art" / "scene.svg") << kScene;
        std::ofstream(dir / "art" / "veil.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30"><rect width="40" height="30" fill="#fff" fill-opacity="0.5"/></svg>)";
        h = std::make_unique<Harness>(dir.path());
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        painter = std::make_unique<tb::Painter>(renderer, h->session().templates());
    }
    void TearDown() override {
        painter.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    const tb::PaintStats& paint() {
        painter->paint(h->world(), tb::Viewport::fit(1024, 768));
        return painter->lastStats();
    }

    TempDir dir;
    std::unique_ptr<Harness> h;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<tb::Painter> painter;
};

struct Difference {
    int worst = 0;
    long visible = 0;  // channel values that differ by more than 2 of 255
};

Difference compare(SDL_Surface* a, SDL_Surface* b) {
    Difference d;
    for (int y = 0; y < a->h; ++y) {
        const auto* ra = static_cast<const Uint8*>(a->pixels) + y * a->pitch;
        const auto* rb = static_cast<const Uint8*>(b->pixels) + y * b->pitch;
        for (int x = 0; x < a->w * 4; ++x) {
            const int diff = std::abs(ra[x] - rb[x]);
            d.worst = std::max(d.worst, diff);
            if (diff > 2) ++d.visible;
        }
    }
    return d;
}

}  // namespace

TEST_F(Cache, ASteadyFrameRasterisesNothing) {
    h->spawn(R"({"name": "screen", "children": [
        {"name": "a", "size": [200, 150], "components": [{"type": "Image", "sprite": "art/scene.svg"}]},
        {"name": "b", "pos": [250, 0], "size": [200, 150], "components": [{"type": "Image", "sprite": "art/scene.svg"}]},
        {"name": "c", "pos": [-250, 0], "size": [100, 75], "components": [{"type": "Image", "sprite": "art/scene.svg"}]}]})");
    EXPECT_EQ(paint().rasterised, 2) << "one raster per size, shared by a and b";
    EXPECT_EQ(paint().rasterised, 0);
    EXPECT_EQ(paint().drawn, 3);
}

TEST_F(Cache, AGrowingPictureIsStretchedUntilItHoldsStill) {
    auto& screen = h->spawn(R"({"name": "screen", "children": [
        {"name": "a", "size": [200, 150], "components": [{"type": "Image", "sprite": "art/scene.svg"}]}]})");
    auto& a = screen.child(0);
    EXPECT_EQ(paint().rasterised, 1);
    int during = 0;
    for (int i = 1; i <= 30; ++i) {  // a scale tween: a new size every frame
        a.transform().localScale = {1 + i * 0.02f, 1 + i * 0.02f, 1};
        during += paint().rasterised;
    }
    EXPECT_EQ(during, 0);
    EXPECT_EQ(paint().rasterised, 1) << "held still for a frame: rasterised at its size once";
    EXPECT_EQ(paint().rasterised, 0);
}

TEST_F(Cache, AScreenshotIsAlwaysSharp) {
    auto& screen = h->spawn(R"({"name": "screen", "children": [
        {"name": "a", "size": [200, 150], "components": [{"type": "Image", "sprite": "art/scene.svg"}]}]})");
    paint();
    screen.child(0).transform().localScale = {1.5f, 1.5f, 1};
    painter->paint(h->world(), tb::Viewport::fit(1024, 768), /*exact=*/true);
    EXPECT_EQ(painter->lastStats().rasterised, 1);
}

// Under an opaque picture or colour that covers the whole canvas, nothing is cleared or filled
// first; anything else leaves some canvas to show and is drawn on a cleared one.
TEST_F(Cache, AnOpaqueFullScreenBackgroundIsNotClearedUnder) {
    struct Case {
        const char* name;
        const char* background;
        bool cleared;
    };
    const Case cases[] = {
        {"opaque picture",
         R"("size": [1024, 768], "components": [{"type": "Image", "sprite": "art/scene.svg"}])",
         false},
        {"opaque colour",
         R"("size": [1024, 768], "components": [{"type": "Image", "color": "#dff1fa"}])", false},
        {"a little short",
         R"("size": [1000, 768], "components": [{"type": "Image", "sprite": "art/scene.svg"}])",
         true},
        {"faded",
         R"("size": [1024, 768], "components": [{"type": "Image", "sprite": "art/scene.svg", "color": [255, 255, 255, 200]}])",
         true},
        {"see-through picture",
         R"("size": [1024, 768], "components": [{"type": "Image", "sprite": "art/veil.svg"}])",
         true},
        {"turned",
         R"("size": [1024, 768], "rot": 10, "components": [{"type": "Image", "color": "#dff1fa"}])",
         true},
    };
    for (const Case& c : cases) {
        auto& screen = h->spawn(std::string(R"({"name": "screen", "children": [{"name": "bg", )") +
                                c.background + "}]}");
        EXPECT_EQ(paint().canvasCleared, c.cleared) << c.name;
        screen.destroy();
        h->world().step();
    }
}

// With the canvas letterboxed into a wider output, the bars stay black under an opaque background.
TEST_F(Cache, TheBarsBesideTheCanvasStayBlack) {
    h->spawn(R"({"name": "screen", "children": [{"name": "bg", "size": [1024, 768],
        "components": [{"type": "Image", "color": "#8bd17c"}]}]})");
    SDL_Surface* wide = SDL_CreateRGBSurfaceWithFormat(0, 1280, 768, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(wide, nullptr, 0xffff00ffu);  // whatever was there before
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(wide);
    {
        tb::Painter p(r, h->session().templates());
        p.paint(h->world(), tb::Viewport::fit(1280, 768));
        SDL_RenderFlush(r);
        EXPECT_FALSE(p.lastStats().canvasCleared);
    }
    const auto* px = static_cast<const Uint32*>(wide->pixels);
    EXPECT_EQ(px[384 * 1280 + 10] & 0xffffff, 0u) << "left bar";
    EXPECT_EQ(px[384 * 1280 + 1270] & 0xffffff, 0u) << "right bar";
    EXPECT_EQ(px[384 * 1280 + 640] & 0xffffff, 0x8bd17cu) << "the canvas";
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(wide);
}

// A picture that a scale tween grows (the title's star) is rasterised once, at the size the tween
// reaches, and stretched from that the whole way: no rasterising during the tween or after it.
TEST_F(Cache, APictureGrownByAScaleTweenIsRasterisedOnceAtTheSizeItReaches) {
    auto& screen = h->spawn(R"({"name": "screen", "children": [
        {"name": "star", "size": [48, 48], "scale": 0.5, "components": [{"type": "Image", "sprite": "art/scene.svg", "preserveAspect": true}]}]})");
    tb::tween(screen.child(0), tb::TweenRequest::scaleTo({2, 2, 1}, 2));
    int rasterised = 0;
    for (int frame = 0; frame < 180; ++frame) {
        h->world().step();
        rasterised += paint().rasterised;
    }
    EXPECT_EQ(rasterised, 1);
    EXPECT_EQ(paint().textureBytes, 96u * 72u * 4u) << "the one raster is the final size";
}

// When a screen goes, its large pictures go with it instead of waiting for the memory budget,
// also one the next screen shows at another size; a small one shared by both stays.
TEST_F(Cache, AScreenThatWentTakesItsPicturesAndWordsAlong) {
    std::filesystem::create_directories(dir / "fonts");
    std::filesystem::copy_file(tbtest::assetsDir() / "fonts" / "default.ttf",
                               dir / "fonts" / "default.ttf");
    auto& first = h->spawn(R"({"name": "first", "children": [
        {"name": "bg", "size": [1024, 768], "components": [{"type": "Image", "sprite": "art/veil.svg"}]},
        {"name": "big", "size": [600, 450], "components": [{"type": "Image", "sprite": "art/scene.svg"}]},
        {"name": "button", "size": [90, 60], "components": [{"type": "Image", "sprite": "art/veil.svg"}]},
        {"name": "title", "pos": [0, 300], "size": [400, 80], "components": [{"type": "Text", "text": "Hello"}]},
        {"name": "icon", "size": [100, 75], "components": [{"type": "Image", "sprite": "art/scene.svg"}]}]})");
    EXPECT_GT(paint().textureBytes, (1024u * 768u + 600u * 450u + 90u * 60u + 100u * 75u) * 4u)
        << "and the title's words";
    first.destroy();
    h->spawn(R"({"name": "second", "children": [
        {"name": "icon", "size": [100, 75], "components": [{"type": "Image", "sprite": "art/scene.svg"}]}]})");
    h->world().step();
    const auto& s = paint();
    EXPECT_EQ(s.textureBytes, 100u * 75u * 4u) << "the small button and the words went too";
    EXPECT_EQ(s.rasterised, 0);
}

TEST_F(Cache, BandsMatchTheWholePicture) {
    ASSERT_TRUE(tb::svgCanBeBanded(kScene));
    for (auto [w, hgt] : {std::pair{1000, 750}, std::pair{777, 0}, std::pair{0, 613}}) {
        SDL_Surface* whole = tb::rasteriseSvgText(kScene, w, hgt, 1);
        SDL_Surface* bands = tb::rasteriseSvgText(kScene, w, hgt, 6);
        ASSERT_TRUE(whole && bands);
        ASSERT_EQ(whole->w, bands->w);
        ASSERT_EQ(whole->h, bands->h);
        // Curves are flattened from coordinates shifted by each band, so an edge pixel on a band
        // boundary may round a few levels apart; nothing else may differ.
        const Difference d = compare(whole, bands);
        EXPECT_LE(d.worst, 16) << w << "x" << hgt;
        EXPECT_LT(d.visible, static_cast<long>(whole->w) * whole->h * 4 / 2000) << w << "x" << hgt;
        SDL_FreeSurface(whole);
        SDL_FreeSurface(bands);
    }
}

// Nothing is rasterised beyond 16384 pixels a side or 64 M pixels in all: a request beyond that,
// or one that a picture's proportions would take beyond it, is refused without being attempted.
TEST_F(Cache, RasterisingRefusesWhatIsBeyondTheLargestRaster) {
    const std::string line =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="4000" height="20" viewBox="0 0 4000 20">)"
        R"(<rect width="4000" height="20" fill="#3b2c35"/></svg>)";
    struct Case {
        const char* name;
        const std::string& svg;
        int width, height;
        int expectW, expectH;  // 0: refused
    };
    const Case cases[] = {
        {"fitted", kScene, 800, 800, 800, 600},
        {"one side given", kScene, 777, 0, 777, 583},
        {"no side", kScene, 0, 0, 0, 0},
        {"a negative side", kScene, -8, 300, 0, 0},
        {"a side beyond 16384", kScene, 16385, 10, 0, 0},
        {"beyond 64 M pixels", kScene, 9000, 9000, 0, 0},
        {"a long picture fitted", line, 200, 150, 200, 1},
        {"a long picture made 100 tall", line, 0, 100, 0, 0},  // 20000 pixels wide
    };
    for (const Case& c : cases) {
        for (int threads : {1, 4}) {
            SDL_Surface* s = tb::rasteriseSvgText(c.svg, c.width, c.height, threads);
            if (c.expectW == 0) {
                EXPECT_EQ(s, nullptr) << c.name << ": " << (s ? s->w : 0) << "x" << (s ? s->h : 0);
            } else {
                ASSERT_NE(s, nullptr) << c.name;
                EXPECT_EQ(s->w, c.expectW) << c.name;
                EXPECT_EQ(s->h, c.expectH) << c.name;
            }
            if (s) SDL_FreeSurface(s);
        }
    }
}

// A picture far longer than its rectangle is drawn stretched from the raster that fits, where
// covering the rectangle would take a raster beyond the largest.
TEST_F(Cache, APictureTooLongToCoverItsRectangleIsStretched) {
    std::ofstream(dir / "art" / "line.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="4000" height="20" viewBox="0 0 4000 20">)"
           R"(<rect width="4000" height="20" fill="#3b2c35"/></svg>)";
    h->spawn(R"({"name": "screen", "children": [
        {"name": "rail", "size": [200, 150], "components": [{"type": "Image", "sprite": "art/line.svg"}]}]})");
    testing::internal::CaptureStderr();
    const auto& s = paint();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.drawn, 1);
    EXPECT_LE(s.textureBytes, 200u * 2u * 4u) << "the fitted raster, 200 x 1";
    EXPECT_EQ(err, "");
}

TEST_F(Cache, PicturesMeasuredAgainstTheViewAreNotBanded) {
    const std::string head =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30" viewBox="0 0 40 30">)";
    EXPECT_FALSE(tb::svgCanBeBanded(head + R"(<rect width="100%" height="50%"/></svg>)"));
    EXPECT_FALSE(tb::svgCanBeBanded(
        head +
        R"(<linearGradient id="g" gradientUnits="userSpaceOnUse" x2="100%"/><rect width="4" height="3"/></svg>)"));
    EXPECT_FALSE(tb::svgCanBeBanded(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30" )"
        R"(viewBox="0 0 40 30" preserveAspectRatio="none"><rect width="4"/></svg>)"));
    EXPECT_TRUE(tb::svgCanBeBanded(head +
                                   R"(<radialGradient id="g" cx="50%" r="50%"><stop offset="50%"/>)"
                                   R"(</radialGradient><rect width="4" height="3"/></svg>)"));
}

// Broken files named by scene data stop the load with the file and the object named.
TEST_F(Cache, APictureOrFontThatBreaksWhileTheGameRunsIsReportedOnce) {
    std::filesystem::create_directories(dir / "fonts");
    std::filesystem::copy_file(tbtest::assetsDir() / "fonts" / "default.ttf", dir / "fonts" / "default.ttf");
    h->spawn(R"({"name": "screen", "children": [
        {"name": "a", "size": [200, 150], "components": [{"type": "Image", "sprite": "art/scene.svg"}]},
        {"name": "t", "pos": [0, 200], "size": [400, 80], "components": [{"type": "Text", "text": "Hi"}]}]})");
    // The files change under the running game (a broken update, a disk fault).
    const std::string svg = kScene;
    std::ofstream(dir / "art" / "scene.svg", std::ios::trunc) << svg.substr(0, svg.size() / 2);
    std::ofstream(dir / "fonts" / "default.ttf", std::ios::trunc) << "not a font";
    testing::internal::CaptureStderr();
    paint();
    paint();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("scene.svg"), std::string::npos) << err;
    EXPECT_NE(err.find("fonts/default.ttf"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << "once each, not every frame: " << err;
}

TEST(DecodingCheck, ABrokenOrMissingAssetNamesTheFileAndTheObject) {
    TempDir dir;
    std::filesystem::create_directories(dir / "art");
    std::filesystem::create_directories(dir / "sound");
    std::filesystem::create_directories(dir / "fonts");
    std::ofstream(dir / "art" / "broken.svg") << "<html>not a picture</html>";
    {
        // A real PNG cut off in the middle of its pixels.
        SDL_Surface* png = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                static_cast<Uint32*>(png->pixels)[y * 64 + x] =
                    static_cast<Uint32>(x * 2654435761u ^ y * 40503u);
        const auto full = dir / "art" / "full.png";
        IMG_SavePNG(png, full.string().c_str());
        SDL_FreeSurface(png);
        std::ifstream in(full, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(dir / "art" / "broken.png", std::ios::binary)
            << bytes.substr(0, bytes.size() / 2);
    }
    std::ofstream(dir / "sound" / "broken.ogg") << "OggS but not really";
    std::ofstream(dir / "fonts" / "broken.ttf") << "no glyphs here";
    const std::string scene = kScene;
    std::ofstream(dir / "art" / "half.svg") << scene.substr(0, scene.size() / 2);
    std::ofstream(dir / "art" / "blank.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"/>)";
    std::ofstream(dir / "art" / "wrapped.svg")
        << R"(<html><svg xmlns="http://www.w3.org/2000/svg" width="9" height="9"><rect width="9" height="9"/></svg></html>)";
    // Sizes no canvas can show: the rasteriser would draw nothing, or ask for all the memory.
    std::ofstream(dir / "art" / "wide.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100000000" height="768" viewBox="0 0 1024 768"><rect width="1024" height="768"/></svg>)";
    std::ofstream(dir / "art" / "tallbox.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 3e9"><rect width="40" height="30"/></svg>)";
    std::ofstream(dir / "art" / "negative.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="-5"><rect width="9" height="9"/></svg>)";
    std::ofstream(dir / "art" / "inches.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="200in" height="1in"><rect width="9" height="9"/></svg>)";
    std::filesystem::create_directories(dir / "anim");
    std::ofstream(dir / "anim" / "broken.json") << R"({"length": "x")";
    struct Case {
        const char* component;
        const char* file;
    };
    const Case cases[] = {
        {R"({"type": "Image", "sprite": "art/broken.svg"})", "art/broken.svg"},
        {R"({"type": "Image", "sprite": "art/broken.png"})", "art/broken.png"},
        {R"({"type": "Image", "sprite": "art/gone.svg"})", "art/gone.svg"},
        {R"({"type": "AudioSource", "clip": "sound/broken.ogg"})", "sound/broken.ogg"},
        {R"({"type": "Text", "text": "x", "font": "fonts/broken.ttf"})", "fonts/broken.ttf"},
        {R"({"type": "Image", "sprite": "art/half.svg"})", "art/half.svg"},    // cut in half
        {R"({"type": "Image", "sprite": "art/blank.svg"})", "art/blank.svg"},  // draws nothing
        {R"({"type": "Image", "sprite": "art/wrapped.svg"})", "art/wrapped.svg"},
        {R"({"type": "Text", "text": "x"})", "fonts/default.ttf"},  // the default font is gone
        {R"({"type": "Image", "sprite": "art/wide.svg"})", "art/wide.svg"},
        {R"({"type": "Image", "sprite": "art/tallbox.svg"})", "art/tallbox.svg"},
        {R"({"type": "Image", "sprite": "art/inches.svg"})", "art/inches.svg"},  // 19200 px
        {R"({"type": "Image", "sprite": "art/negative.svg"})", "art/negative.svg"},
        {R"({"type": "Animator", "clip": "anim/broken.json"})", "anim/broken.json"},
    };
    Harness h(dir.path());
    int n = 0;
    for (const Case& c : cases) {
        const std::string json = std::string(R"({"name": "screen", "children": [{"name": "thing)") +
                                 std::to_string(n) + R"(", "components": [)" + c.component + "]}]}";
        try {
            h.parse(json, "scenes/case" + std::to_string(n++) + ".json");
            ADD_FAILURE() << c.file << " loaded";
        } catch (const tb::LoadError& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find(c.file), std::string::npos) << m;
            EXPECT_NE(m.find("object screen/thing"), std::string::npos) << m;
        }
    }
}

// A broken picture or animation clip of the main menu: --check names it, and a scripted run stops
// with status 2 naming it instead of playing on without it.
TEST(DecodingCheck, TheProgramExitsTwoAndCheckReportsIt) {
    for (const char* field : {"sprite", "clip"}) {
        SCOPED_TRACE(field);
        TempDir dir;
        std::filesystem::copy(tbtest::assetsDir(), dir / "assets",
                              std::filesystem::copy_options::recursive);
        // Replace the first file the main menu names in this field with garbage.
        const std::string menuText = tbtest::slurp(dir / "assets" / "scenes" / "mainMenu.json");
        std::smatch m;
        std::string pattern = R"re(")re";
        pattern.append(field).append(R"re("\s*:\s*"([^"]+)")re");
        ASSERT_TRUE(std::regex_search(menuText, m, std::regex(pattern)));
        const std::string rel = m[1];
        std::ofstream(dir / "assets" / rel, std::ios::trunc) << "garbage";
        const std::string assets = "--assets " + (dir / "assets").string();
        const auto check = tbtest::runProgram("--check " + assets);
        EXPECT_EQ(check.status, 2);
        EXPECT_NE(check.out.find(rel), std::string::npos) << check.out;
        std::ofstream(dir / "s.txt") << "wait 1\n";
        const auto run =
            tbtest::runProgram("--headless " + assets + " --script " + (dir / "s.txt").string());
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find(rel), std::string::npos) << run.err;
    }
}
