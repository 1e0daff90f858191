// The window shows a new frame only when the picture changed: a still screen presents nothing,
// every change is presented in the very frame it happens, a move too small to reach another
// pixel presents nothing, and whether frames are drawn or skipped never changes the play.
// Counted through the real drawing path: the render system presenting onto an off-screen output
// that stands in for the window.
#include <SDL.h>

#include <cctype>
#include <cstring>
#include <functional>

#include "engine/motion/Tween.h"
#include "engine/scene/Ui.h"
#include "platform/render/Render.h"
#include "screens/frame_play.h"

using tbtest::Game;
using tbtest::Harness;

namespace {

tb::RenderSystem& standIn(const Harness& h) {
    auto& screen = *h.world().system<tb::RenderSystem>();
    screen.presentOffscreen();
    return screen;
}

// Frames presented while `frames` steps run.
int64_t presentsOver(Harness& h, int frames) {
    auto& screen = *h.world().system<tb::RenderSystem>();
    const int64_t before = screen.framesPresented();
    for (int i = 0; i < frames; ++i) h.world().step();
    return screen.framesPresented() - before;
}

constexpr const char* kFixture =
    R"({"name": "screen", "components": [{"type": "Canvas"}], "children": [
    {"name": "back", "size": [1024, 768], "components": [{"type": "Image", "color": "#ffe0b0"}]},
    {"name": "box", "pos": [-200, 0], "size": [120, 120], "components": [
        {"type": "Image", "sprite": "art/common/star.svg"}]},
    {"name": "patch", "pos": [200, 0], "size": [80, 60], "components": [{"type": "Image", "color": "#3050a0"}]},
    {"name": "spare", "active": false, "pos": [0, 200], "size": [90, 90], "components": [
        {"type": "Image", "sprite": "art/common/lock.svg"}]},
    {"name": "words", "pos": [0, -250], "size": [500, 80], "components": [
        {"type": "Text", "text": "Hello", "fontSize": 40}]}]})";

struct Change {
    const char* what;
    std::function<void(Harness&)> apply;
};

tb::Image& image(Harness& h, const char* name) {
    return h.find(name).getComponent<tb::Image>();
}

const Change kChanges[] = {
    {"a move", [](Harness& h) { h.find("box").transform().localPosition.x += 7; }},
    {"a turn", [](Harness& h) { h.find("box").transform().localEuler.z = 30; }},
    {"a new size", [](Harness& h) { h.find("patch").transform().size.x = 140; }},
    {"a scale",
     [](Harness& h) {
         h.find("box").transform().localScale = {1.5f, 1.5f, 1};
     }},
    {"a mirror", [](Harness& h) { h.find("box").transform().localScale.x = -1; }},
    {"an object hidden", [](Harness& h) { h.find("box").setActive(false); }},
    {"an object shown", [](Harness& h) { h.find("spare").setActive(true); }},
    {"an image switched off", [](Harness& h) { image(h, "patch").setEnabled(false); }},
    {"a fade", [](Harness& h) { image(h, "box").color.a = 128; }},
    {"a tint",
     [](Harness& h) {
         image(h, "patch").color = {200, 30, 30, 255};
     }},
    {"another picture", [](Harness& h) { image(h, "box").sprite = "art/common/home.svg"; }},
    {"other words", [](Harness& h) { h.find("words").getComponent<tb::Text>().text = "Bye"; }},
    {"words in another colour",
     [](Harness& h) {
         h.find("words").getComponent<tb::Text>().color = {200, 0, 0, 255};
     }},
    {"a new order", [](Harness& h) { h.find("box").setAsLastSibling(); }},
    {"an object destroyed", [](Harness& h) { h.find("patch").destroy(); }},
    {"a new screen on top",
     [](Harness& h) {
         h.spawn(R"({"name": "popup", "children": [{"name": "panel", "size": [300, 200],
                     "components": [{"type": "Image", "color": "#ffffff"}]}]})");
     }},
    {"a tween's step",
     [](Harness& h) {
         tb::tween(h.find("patch"), tb::TweenRequest::moveTo({1, 1}, 1.0f));
     }},
};

class PresentedChange : public ::testing::TestWithParam<Change> {};

}  // namespace

TEST(Presents, AStillScreenPresentsNothingForSeconds) {
    Game g;
    g.boot();
    ASSERT_TRUE(g.toSelection());
    tb::RenderSystem& screen = standIn(g.h);
    EXPECT_EQ(presentsOver(g.h, 1), 1) << "the first frame on a new output is drawn";
    EXPECT_EQ(presentsOver(g.h, 10 * 60), 0) << "the selection screen waits for a tap";
    ASSERT_TRUE(g.play("tap cookingfun"));
    EXPECT_GE(screen.lastPresentedStep(), g.frame() - 1) << "the tap shows its highlight";
}

TEST_P(PresentedChange, IsPresentedInTheFrameItHappensAndOnlyThen) {
    Harness h;
    h.spawn(kFixture);
    tb::RenderSystem& screen = standIn(h);
    ASSERT_EQ(presentsOver(h, 3), 1);
    GetParam().apply(h);
    h.world().step();
    EXPECT_EQ(screen.lastPresentedStep(), h.world().frame()) << GetParam().what;
    // Then quiet again, unless the change goes on by itself (the tween's next steps). A picture
    // that suddenly has another size is stretched for a frame and then drawn sharp.
    const bool ongoing = std::string(GetParam().what) == "a tween's step";
    if (!ongoing) {
        EXPECT_LE(presentsOver(h, 1), 1) << GetParam().what;
        EXPECT_EQ(presentsOver(h, 30), 0) << GetParam().what;
    }
}

INSTANTIATE_TEST_SUITE_P(Drawing, PresentedChange, ::testing::ValuesIn(kChanges),
                         [](const auto& info) {
                             std::string n = info.param.what;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

TEST(Presents, AMoveSmallerThanAPixelPresentsNothing) {
    Harness h;
    h.spawn(kFixture);
    tb::RenderSystem& screen = standIn(h);
    h.world().step();
    const int64_t before = screen.framesPresented();
    h.find("patch").transform().localPosition.x += 0.2f;
    h.world().step();
    EXPECT_EQ(screen.framesPresented(), before);
    h.find("patch").transform().localPosition.x += 0.6f;
    h.world().step();
    EXPECT_EQ(screen.framesPresented(), before + 1) << "now it lands a pixel further";
}

TEST(Presents, ARedrawRequestPresentsTheSameFrameAgain) {
    Harness h;
    h.spawn(kFixture);
    tb::RenderSystem& screen = standIn(h);
    h.world().step();
    screen.redraw();  // the window was exposed, say
    EXPECT_EQ(presentsOver(h, 5), 1);
}

::testing::AssertionResult showsWhatAScreenshotShows(tb::RenderSystem& screen,
                                                     const tb::World& world) {
    SDL_Surface* exact = screen.drawOffscreen(world);
    const SDL_Surface* shown = screen.presentedPixels();
    if (!exact || !shown) return ::testing::AssertionFailure() << "nothing drawn";
    const size_t bytes = static_cast<size_t>(exact->h * exact->pitch);
    const bool same = shown->h * shown->pitch == exact->h * exact->pitch &&
                      std::memcmp(shown->pixels, exact->pixels, bytes) == 0;
    SDL_FreeSurface(exact);
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the presented frame differs from the screenshot";
}

TEST(Presents, APictureStretchedToANewSizeIsDrawnSharpInTheNextFrame) {
    Harness h;
    h.spawn(kFixture);
    tb::RenderSystem& screen = standIn(h);
    h.world().step();
    h.find("box").transform().localScale = {1.7f, 1.7f, 1};
    EXPECT_EQ(presentsOver(h, 1), 1) << "the nearest size it has, stretched";
    EXPECT_EQ(presentsOver(h, 1), 1) << "then its own size, sharp";
    EXPECT_EQ(presentsOver(h, 30), 0);
    EXPECT_TRUE(showsWhatAScreenshotShows(screen, h.world()));
}

TEST(Presents, APictureThatGrowsIsPresentedAtEveryStepAndEndsSharp) {
    Harness h;
    h.spawn(kFixture);
    tb::RenderSystem& screen = standIn(h);
    h.world().step();
    tb::tween(h.find("box"), tb::TweenRequest::scaleTo({2, 2, 1}, 0.5f));
    EXPECT_EQ(presentsOver(h, 30), 30);
    EXPECT_LE(presentsOver(h, 1), 1);
    EXPECT_EQ(presentsOver(h, 30), 0);
    EXPECT_TRUE(showsWhatAScreenshotShows(screen, h.world()));
}

TEST(Presents, DrawingOrSkippingFramesLeavesThePlayAsItWas) {
    // The cake kitchen's opening, its pulsing hints and a first step, with and without frames
    // presented: the same events in the same frames.
    auto play = [](bool present) {
        Game g;
        g.boot();
        if (present) standIn(g.h);
        EXPECT_TRUE(g.toSelection());
        EXPECT_TRUE(g.toLevel("cookingfun"));
        g.step(6 * 60);
        EXPECT_TRUE(g.play("drag flour to bowl\nwait 3\n"));
        std::vector<std::string> seen;
        for (const auto& e : tb::Trace::global().events())
            seen.push_back(std::to_string(e.frame) + " " + e.kind + " " + e.detail);
        seen.push_back(tb::formatNumber(g.find("flour").transform().localPosition.x));
        return seen;
    };
    EXPECT_EQ(play(true), play(false));
}
