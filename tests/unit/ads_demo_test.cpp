// The advertising service: both requests are traced, nothing shows without a ready network, and
// the demo network's placeholder covers every screen until its close button is tapped.
#include <SDL.h>

#include "engine/input/InputSystem.h"
#include "platform/ads/DemoAds.h"
#include "platform/render/Render.h"
#include "support/Harness.h"

using tbtest::Harness;

namespace {

class Ads : public ::testing::Test {
  protected:
    void SetUp() override {
        h.spawn(R"({"name": "start", "children": [
            {"name": "AdvertisingService", "components": [{"type": "AdvertisingService"}]}]})");
        h.spawn(R"({"name": "screen", "components": [{"type": "Canvas"}], "children": [
            {"name": "play", "size": [1024, 768], "components": [{"type": "Image"}, {"type": "Button"}]}]})");
    }
    std::string run(const std::string& script) { return h.attempt(script); }
    tb::GameObject* shown() const { return tb::DemoAdNetwork().showing(); }
    Harness h;
};

}  // namespace

TEST_F(Ads, WithoutANetworkNothingShowsButEveryRequestIsTraced) {
    h.session().ads().requestFixed();
    h.session().ads().requestChain();
    EXPECT_EQ(h.events("ad"), (std::vector<std::string>{"fixed", "chain"}));
    EXPECT_EQ(shown(), nullptr);
    EXPECT_EQ(run("tap play\n"), "");
    EXPECT_EQ(h.events("click"), std::vector<std::string>{"play"});
}

TEST_F(Ads, TheDemoPlaceholderCoversTheScreenUntilItsCloseButtonIsTapped) {
    tb::useDemoAds(h.session().ads());
    h.session().ads().requestChain();
    tb::GameObject* ad = shown();
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->parent()->name(), "AdvertisingService") << "drawn under the service object";
    // Drawn above the screen that came later, and the backdrop darkens all of it.
    SDL_Surface* s = h.world().system<tb::RenderSystem>()->drawOffscreen(h.world());
    ASSERT_NE(s, nullptr);
    Uint8 r, g, b;
    SDL_GetRGB(static_cast<Uint32*>(s->pixels)[5 * s->pitch / 4 + 5], s->format, &r, &g, &b);
    EXPECT_LT(r + g + b, 3 * 120) << "the corner is under the dark backdrop";
    SDL_FreeSurface(s);

    EXPECT_EQ(run("tap play\n"), "");
    EXPECT_TRUE(h.events("click").empty()) << "the placeholder swallows taps on the screen below";
    h.session().ads().requestFixed();
    int placeholders = 0;
    h.world().forEachObject(
        [&](tb::GameObject& o) { placeholders += o.name() == "adInterstitial"; });
    EXPECT_EQ(placeholders, 1) << "a request while one shows adds no second one";

    EXPECT_EQ(run("tap adClose\n"), "");
    EXPECT_EQ(h.events("click"), std::vector<std::string>{"adClose"});
    EXPECT_EQ(shown(), nullptr);
    EXPECT_EQ(run("tap play\n"), "");
    EXPECT_EQ(h.events("click").back(), "play");
    h.session().ads().requestFixed();
    EXPECT_NE(shown(), nullptr) << "the fixed network is the demo one too";
    EXPECT_EQ(h.events("ad"), (std::vector<std::string>{"chain", "fixed", "fixed"}));
}
