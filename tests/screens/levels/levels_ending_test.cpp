// Each level played to its end from the real start scene, as a child who finishes it: the card
// that cheers arrives and keeps moving (its stars rock and twinkle, confetti flies), and what the
// child made there stays in view beside it, shown and under no part of the card.
#include <SDL.h>

#include "platform/render/Render.h"
#include "screens/levels/LevelCourses.h"

using tbtest::boxOf;
using tbtest::CanvasBox;
using tbtest::courses;
using tbtest::LevelCourse;
using tbtest::LevelPlay;

namespace {

// What the child made on each level: it must be shown once the card is up, and clear of it.
struct Result {
    const char* level;  // the course's name
    std::vector<std::string> made;
};

const Result kResults[] = {
    {"cake", {"cake2", "decorScene"}},
    // The house's own rectangle reaches up into the sky beside its roof; what was mended is the
    // plank, the nails and the paint on its front, and the dog is glad.
    {"doghouse", {"hutplank", "happyDog"}},
    {"fridge", {"closedoor", "magnetP", "magnetS"}},
    {"dinner",
     {"seats", "cover3Cloth", "candleOnTable", "champagneOnTable", "soupOnTable", "saladOnTable",
      "PlateMark", "SpoonMark", "glassMark"}},
    {"planting", {"flower", "bee"}},
    {"room", {"binBag", "cleanercloth", "bucket"}},
    {"dog", {"dogSitting", "water", "feedbowl", "kibble"}},
    {"toilet", {"toilet", "cleanWater"}},
    {"dishes", {"rackPlate1", "rackPlate2", "rackPlate3", "rackPlate4", "rackPlate5", "sinkWater"}},
};

void PrintTo(const Result& r, std::ostream* os) {
    *os << r.level;
}

const LevelCourse& courseOf(const Result& r) {
    for (const LevelCourse& c : courses())
        if (std::string(c.name) == r.level) return c;
    throw std::logic_error(std::string("no course for ") + r.level);
}

// The card and the stars above it.
const char* const kCardParts[] = {"card", "bigStar", "starLeft", "starRight"};

class LevelEnding : public LevelPlay, public ::testing::WithParamInterface<Result> {
  protected:
    void SetUp() override {
        const LevelCourse& c = courseOf(GetParam());
        open(c.key, c.screen);
        std::string script = c.opening;
        for (const auto& step : c.steps) script += step.script;
        // Without the waits at its end, then frame by frame: from the frame the card shows.
        while (script.size() > 1) {
            const size_t last = script.rfind('\n', script.size() - 2);
            const size_t from = last == std::string::npos ? 0 : last + 1;
            if (script.compare(from, 5, "wait ") != 0) break;
            script.erase(from);
        }
        ASSERT_TRUE(play(script));
        for (int i = 0; i < 30 * 60 && !shown("done"); ++i) g.step();
        ASSERT_TRUE(shown("done")) << "the course did not finish the level";
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        painter = std::make_unique<tb::Painter>(renderer, g.h.session().templates());
    }
    void TearDown() override {
        painter.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    // The pixels of the canvas rectangle as drawn now.
    std::vector<uint32_t> pixels(const CanvasBox& b) {
        painter->paint(g.h.world(), tb::Viewport::fit(1024, 768), true);
        std::vector<uint32_t> out;
        const auto* row0 = static_cast<const uint8_t*>(surface->pixels);
        for (int y = std::max(0, int(b.top)); y < std::min(768, int(b.bottom)); ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(row0 + y * surface->pitch);
            for (int x = std::max(0, int(b.left)); x < std::min(1024, int(b.right)); ++x)
                out.push_back(row[x]);
        }
        return out;
    }
    // The card with its stars, as drawn now.
    CanvasBox cardBox() const {
        CanvasBox all = boxOf(find("card"));
        for (const char* part : kCardParts) {
            const CanvasBox b = boxOf(find(part));
            all = {std::min(all.left, b.left), std::min(all.top, b.top),
                   std::max(all.right, b.right), std::max(all.bottom, b.bottom)};
        }
        return all;
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<tb::Painter> painter;
};

}  // namespace

TEST_P(LevelEnding, WhatTheChildMadeStaysInViewBesideTheCard) {
    // Once it has arrived: where the card rests.
    g.step(120);
    const CanvasBox card = cardBox();
    for (const std::string& name : GetParam().made) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(shown(name));
        const tb::GameObject& made = find(name);
        // A group (the table's places) is what its shown children are.
        std::vector<const tb::GameObject*> parts;
        if (made.transform().size.x > 0) parts.push_back(&made);
        for (const auto& c : made.children())
            if (c->activeSelf() && c->transform().size.x > 0) parts.push_back(c.get());
        ASSERT_FALSE(parts.empty());
        for (const tb::GameObject* p : parts)
            EXPECT_FALSE(boxOf(*p).overlaps(card))
                << p->path() << " lies under the card (" << card.left << ", " << card.top << " .. "
                << card.right << ", " << card.bottom << ")";
    }
}

TEST_P(LevelEnding, TheCardArrivesAndKeepsMoving) {
    // It comes in from above the place where it rests.
    const float arriving = find("card").canvasCentre().y;
    g.step(120);
    const float resting = find("card").canvasCentre().y;
    EXPECT_LT(arriving, resting - 50) << "the card did not come in from above";
    // Seconds later, on its own, the card and its stars are drawn differently.
    const CanvasBox card = cardBox();
    const std::vector<uint32_t> first = pixels(card);
    g.step(100);
    EXPECT_NE(pixels(card), first) << "the card stands still";
    g.step(140);
    EXPECT_EQ(find("card").canvasCentre().y, resting) << "the card came to rest where it belongs";
}

INSTANTIATE_TEST_SUITE_P(EachLevel, LevelEnding, ::testing::ValuesIn(kResults),
                         [](const auto& info) { return std::string(info.param.level); });
