// The parental gate in front of the main menu's store buttons and the grown-ups' door, played
// through real taps: nothing leaves the game until the asked numbers are tapped, a wrong number or
// walking away closes it, and a build with no store says so instead of opening anything.
#include <set>

#include "menus/ParentalGate.h"
#include "platform/links/Links.h"
#include "screens/frame_play.h"

using namespace menus;

using tbtest::Game;

namespace {

// The store host of a published build, for the length of one test.
class StoreHost {
  public:
    explicit StoreHost(const char* host) {
        if (*host) {
            EXPECT_TRUE(tb::setStoreHost(host));
        }
    }
    ~StoreHost() { tb::useBuiltInStoreHost(); }
};

ParentalGate* gate(const Game& g) {
    ParentalGate* found = nullptr;
    g.h.world().forEachObject([&](tb::GameObject& o) {
        if (!found && !o.destroyPending())
            if (auto* c = o.findComponent<ParentalGate>()) found = c;
    });
    return found;
}

// Taps the button and returns the gate it put up (nullptr, after a failure, when there is none).
ParentalGate* putUp(Game& g, const std::string& button) {
    EXPECT_TRUE(g.play("tap " + button + "\nwait 0.1"));
    ParentalGate* up = gate(g);
    EXPECT_NE(up, nullptr) << button << " put up no gate";
    return up;
}

// The taps of the right answer, or of one wrong digit in place of the asked one at `wrongAt`.
std::string answer(const ParentalGate& gate, int wrongAt = -1) {
    std::string taps;
    for (int i = 0; i < 3; ++i) {
        int digit = gate.asked()[static_cast<size_t>(i)];
        if (i == wrongAt) digit = digit % 9 + 1;
        taps += "tap digit" + std::to_string(digit) + "\n";
        if (i == wrongAt) break;
    }
    return taps;
}

struct StorePage {
    const char* button;
    const char* page;
};

const StorePage kPages[] = {
    {"rateButton", "https://store.example.org/store/apps/details?id=com.Wexlorin.Tumblebrook"},
    {"morefunButton", "https://store.example.org/store/apps/developer?id=Pomberly"},
};

class StoreButton : public ::testing::TestWithParam<StorePage> {};

}  // namespace

TEST_P(StoreButton, OpensItsPageOnlyOnceTheAskedNumbersAreTapped) {
    StoreHost host("store.example.org");
    Game g;
    g.boot();
    ASSERT_TRUE(g.play(std::string("wait 1\ntap ") + GetParam().button + "\nwait 5"));
    EXPECT_TRUE(g.events("url").empty()) << "the tap alone opens nothing";
    ParentalGate* up = gate(g);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->gameObject().parent(), &g.find("mainMenu")) << "the gate goes with its screen";
    EXPECT_EQ(g.find("question").getComponent<tb::Text>().text,
              ParentalGate::question(up->asked()));

    // Two right numbers are not enough; each shows its mark.
    const std::string taps = answer(*up);
    ASSERT_TRUE(g.play(taps.substr(0, taps.rfind("tap "))));
    EXPECT_TRUE(g.events("url").empty());
    EXPECT_TRUE(g.play("expect active mark0/0\nexpect active mark1/0\nexpect inactive mark2/0"));

    ASSERT_TRUE(g.play(taps.substr(taps.rfind("tap ")) + "wait 0.1"));
    EXPECT_EQ(g.events("url"), std::vector<std::string>{GetParam().page});
    EXPECT_EQ(gate(g), nullptr) << "the gate goes once it has let the grown-up through";
    EXPECT_TRUE(g.play("expect screen MAINMENU"));
    EXPECT_TRUE(g.events("pref").empty());
    EXPECT_EQ(g.events("ad"), std::vector<std::string>{"fixed"}) << "only the menu's own, at start";
}

INSTANTIATE_TEST_SUITE_P(EachStoreButton, StoreButton, ::testing::ValuesIn(kPages),
                         [](const auto& info) { return std::string(info.param.button); });

TEST(ParentalGate, AWrongNumberOrWalkingAwayClosesItAndOpensNothing) {
    struct Way {
        const char* name;
        int wrongAt;         // a wrong digit at this place of the answer, or -1
        const char* script;  // else what the grown-up (or the child) does instead
    };
    const Way ways[] = {
        {"wrong first number", 0, ""},
        {"wrong last number", 2, ""},
        {"close button", -1, "tap closeButton"},
        {"back key", -1, "back"},
        {"half a minute without an answer", -1, "wait 30"},
    };
    StoreHost host("store.example.org");
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Game g;
        g.boot();
        ParentalGate* up = putUp(g, "rateButton");
        ASSERT_NE(up, nullptr);
        ASSERT_TRUE(g.play(way.wrongAt >= 0 ? answer(*up, way.wrongAt) : way.script));
        EXPECT_EQ(gate(g), nullptr);
        EXPECT_TRUE(g.events("url").empty());
        // The menu is as it was: a child's tap on a character still plays.
        ASSERT_TRUE(g.play("tap Jenny\nexpect pref Jenny 1\nwait 2.1\nexpect screen SELECTION"));
    }
}

TEST(ParentalGate, TapsBesideTheKeysDoNothingAndEachRightNumberGivesMoreTime) {
    Game g;
    g.boot();
    ParentalGate* up = putUp(g, "rateButton");
    ASSERT_NE(up, nullptr);
    // A child's taps on the card and on the dimmed menu around it reach nothing.
    ASSERT_TRUE(
        g.play("tap rateButton\ntap morefunButton\ntap Jenny\ntap title\ntap mark0\n"
               "tap question\ntap parentsButton\nwait 20"));
    EXPECT_EQ(gate(g), up);
    EXPECT_EQ(g.h.prefs().getInt("Jenny"), 0);
    const std::string first = answer(*up).substr(0, answer(*up).find('\n'));
    ASSERT_TRUE(g.play(first + "\nwait 29.5"));
    EXPECT_EQ(gate(g), up) << "30 s from the last right number";
    ASSERT_TRUE(g.play("wait 0.5"));
    EXPECT_EQ(gate(g), nullptr);
}

TEST(ParentalGate, AsksThreeDifferentNumbersInWordsAndNewOnesEachTime) {
    EXPECT_EQ(ParentalGate::question({4, 1, 9}), "Tap four, one and nine");
    EXPECT_EQ(ParentalGate::question({2, 8, 7}), "Tap two, eight and seven");
    Game g;
    g.boot();
    std::set<std::array<int, 3>> asked;
    const int gates = 20;
    for (int i = 0; i < gates; ++i) {
        ParentalGate* up = putUp(g, "rateButton");
        ASSERT_NE(up, nullptr);
        const auto digits = up->asked();
        EXPECT_EQ(std::set<int>(digits.begin(), digits.end()).size(), 3u);
        for (int d : digits) EXPECT_TRUE(d >= 1 && d <= 9) << d;
        asked.insert(digits);
        ASSERT_TRUE(g.play("tap closeButton"));
    }
    // 504 questions to draw from: twenty gates in a row hardly ever ask one twice.
    EXPECT_GE(asked.size(), 18u);
}

TEST(ParentalGate, ABuildWithNoStoreSaysSoBehindTheGateAndOpensNothing) {
    if (*tb::kBuiltInStoreHost) GTEST_SKIP() << "this build was made with a store host";
    Game g;
    g.boot();
    ParentalGate* up = putUp(g, "morefunButton");
    ASSERT_NE(up, nullptr);
    ASSERT_TRUE(g.play("expect inactive note\n" + answer(*up) + "wait 0.1"));
    EXPECT_TRUE(g.play("expect active noteText\nexpect inactive ask"));
    EXPECT_NE(g.find("noteText").getComponent<tb::Text>().text.find("without a store"),
              std::string::npos);
    ASSERT_TRUE(g.play("tap closeButton\nwait 0.1"));
    EXPECT_EQ(gate(g), nullptr);
    EXPECT_TRUE(g.events("url").empty());
}

TEST(ParentalGate, TheGrownUpsDoorLeadsToTheParentsCornerOnlyThroughTheGate) {
    Game g;
    g.boot();
    ParentalGate* up = putUp(g, "parentsButton");
    ASSERT_NE(up, nullptr);
    ASSERT_TRUE(g.play(answer(*up, 1) + "wait 1\nexpect screen MAINMENU"));
    up = putUp(g, "parentsButton");
    ASSERT_NE(up, nullptr);
    ASSERT_TRUE(g.play(answer(*up) + "expect screen PARENTS"));
    EXPECT_EQ(g.events("screen"), (std::vector<std::string>{"MAINMENU", "PARENTS"}));
    EXPECT_EQ(gate(g), nullptr);
}

TEST(ParentalGate, GoesWithTheMainMenuWhenAChosenCharacterLeadsOn) {
    StoreHost host("store.example.org");
    Game g;
    g.boot();
    ASSERT_TRUE(g.play("tap Malica\nwait 1\ntap rateButton\nwait 0.5"));
    ASSERT_NE(gate(g), nullptr) << "the store button stays usable during the wait";
    ASSERT_TRUE(g.play("wait 0.6\nexpect screen SELECTION"));
    EXPECT_EQ(gate(g), nullptr);
    EXPECT_TRUE(g.events("url").empty());
}
