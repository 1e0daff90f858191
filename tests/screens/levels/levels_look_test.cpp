// The nine levels side by side, as a parent sees them one after the other: the same home corner,
// the same completion card (wholly on the screen, clear of the home button), the chosen figure at
// one size standing on the floor, hint hands of one size, and no picture blown up past the size
// it was drawn for (its outlines would come out heavier than everywhere else). Each level is opened
// from the real start scene.
#include <fstream>
#include <regex>
#include <sstream>

#include "screens/levels/LevelPlay.h"

using tbtest::boxOf;
using tbtest::CanvasBox;
using tbtest::LevelPlay;

namespace {

struct Level {
    const char* key;
    const char* screen;
    const char* root;  // the screen copy's name
};

const Level kLevels[] = {
    {"cookingfun", "LEVEL0", "level0"},     {"doghouseRepairing", "LEVEL1", "level1"},
    {"fridgeCleaning", "LEVEL2", "level2"}, {"dinnerTime", "LEVEL3", "level3"},
    {"plantingTime", "LEVEL4", "level4"},   {"roomCleaning", "LEVEL5", "level5"},
    {"dogFeeding", "LEVEL6", "level6"},     {"toiletCleaning", "LEVEL7", "level7"},
    {"dishesCleanup", "LEVEL8", "level8"},
};

void PrintTo(const Level& l, std::ostream* os) {
    *os << l.root;
}

const char* const kFigures[] = {"John", "Jennifer", "Jenny", "Malica"};
constexpr float kFigureWidth = 180, kFigureHeight = 270;
// The hint hand's picture; its fingertip is the picture's top-left corner.
constexpr const char* kHand = "art/common/pointer.svg";
constexpr float kHandSize = 120;
// A picture may be drawn smaller than its file (a tool resting small, a sprout that grows), but
// not this much larger.
constexpr float kMostEnlarged = 1.25f;

std::string where(const CanvasBox& b) {
    std::ostringstream os;
    os << "drawn over " << b.left << ", " << b.top << " .. " << b.right << ", " << b.bottom;
    return os.str();
}

float width(const CanvasBox& b) {
    return b.right - b.left;
}
float height(const CanvasBox& b) {
    return b.bottom - b.top;
}
bool onCanvas(const CanvasBox& b) {
    return b.within({0, 0, tb::kCanvasWidth, tb::kCanvasHeight});
}

// The size an SVG under assets/ declares for itself, the size its outlines were drawn for.
tb::Vec2 svgSize(const std::string& sprite) {
    std::ifstream in(tbtest::assetsDir() / sprite);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    std::smatch w, h;
    const std::string head = s.substr(0, s.find('>'));
    if (!std::regex_search(head, w, std::regex(R"re(\swidth="([\d.]+)")re")) ||
        !std::regex_search(head, h, std::regex(R"re(\sheight="([\d.]+)")re")))
        return {0, 0};
    return {std::stof(w[1]), std::stof(h[1])};
}

class LevelLooks : public LevelPlay, public ::testing::WithParamInterface<Level> {
  protected:
    void SetUp() override { open(GetParam().key, GetParam().screen); }

    // Every picture of the screen, shown or not yet, with its path in the screen.
    template <class Visit>
    void pictures(Visit visit) const {
        tbtest::walk(find(GetParam().root), [&](const tb::GameObject& o) {
            if (const auto* img = o.findComponent<tb::Image>(); img && !img->sprite.empty())
                visit(o, img->sprite);
        });
    }
};

TEST_P(LevelLooks, TheHomeButtonAndTheCompletionCardAreTheSameAsOnEveryLevel) {
    const CanvasBox home = boxOf(find("homeButton"));
    EXPECT_FLOAT_EQ(home.left, 17);
    EXPECT_FLOAT_EQ(home.top, 14);
    EXPECT_FLOAT_EQ(width(home), 110);
    EXPECT_FLOAT_EQ(height(home), 110);
    // The card is the same everywhere; where it sits is each level's, clear of what the child
    // made there (levels_ending_test.cpp).
    const CanvasBox card = boxOf(find("card"));
    EXPECT_FLOAT_EQ(width(card), 280);
    EXPECT_FLOAT_EQ(height(card), 170);
    for (const char* part : {"card", "bigStar", "starLeft", "starRight"}) {
        const CanvasBox b = boxOf(find(part));
        EXPECT_TRUE(onCanvas(b)) << part << " " << where(b);
        EXPECT_FALSE(b.overlaps(home)) << part << " " << where(b);
    }
}

TEST_P(LevelLooks, EachFigureIsTheSameSizeStandsOnTheFloorAndIsWhollyOnScreen) {
    for (const char* name : kFigures) {
        SCOPED_TRACE(name);
        const CanvasBox b = boxOf(find(name));
        EXPECT_FLOAT_EQ(width(b), kFigureWidth);
        EXPECT_FLOAT_EQ(height(b), kFigureHeight);
        EXPECT_FLOAT_EQ(b.bottom, 764) << "the figure's feet are where they are on every level";
        EXPECT_TRUE(onCanvas(b)) << where(b);
    }
}

TEST_P(LevelLooks, EveryHintHandIsTheSameSize) {
    int hands = 0;
    pictures([&](const tb::GameObject& o, const std::string& sprite) {
        if (sprite != kHand) return;
        ++hands;
        const CanvasBox b = boxOf(o);
        EXPECT_FLOAT_EQ(width(b), kHandSize) << o.name();
        EXPECT_FLOAT_EQ(height(b), kHandSize) << o.name();
    });
    EXPECT_GT(hands, 0);
}

TEST_P(LevelLooks, NoPictureIsDrawnMuchLargerThanItsFile) {
    pictures([&](const tb::GameObject& o, const std::string& sprite) {
        const tb::Vec2 file = svgSize(sprite);
        ASSERT_GT(file.x, 0) << sprite << " declares no size";
        const CanvasBox b = boxOf(o);
        EXPECT_LE(width(b), file.x * kMostEnlarged) << o.name() << " draws " << sprite << " ("
                                                    << file.x << " wide) " << width(b) << " wide";
        EXPECT_LE(height(b), file.y * kMostEnlarged) << o.name() << " draws " << sprite << " ("
                                                     << file.y << " high) " << height(b) << " high";
    });
}

INSTANTIATE_TEST_SUITE_P(EachLevel, LevelLooks, ::testing::ValuesIn(kLevels),
                         [](const auto& info) { return std::string(info.param.root); });

}  // namespace
