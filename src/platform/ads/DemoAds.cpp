#include "platform/ads/DemoAds.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Ui.h"
#include "engine/scene/World.h"
#include "platform/render/Render.h"

namespace tb {
namespace {

constexpr const char* kBackdrop = "builtin/ad/backdrop.svg";
constexpr const char* kCard = "builtin/ad/card.svg";
constexpr const char* kClose = "builtin/ad/close.svg";

// Pictures in the game's own style (ink outline, cream, tomato), kept in the program: the
// placeholder must show even with an assets folder that has no art for it.
void addPictures() {
    addBuiltinPicture(
        kBackdrop,
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="48" viewBox="0 0 64 48">)"
        R"(<rect width="64" height="48" fill="#3b2c35" fill-opacity="0.85"/></svg>)");
    addBuiltinPicture(
        kCard,
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="640" height="440" viewBox="0 0 640 440">)"
        R"(<rect x="4" y="4" width="632" height="432" rx="40" fill="#fff4e0" stroke="#3b2c35" stroke-width="8"/>)"
        R"(<rect x="60" y="250" width="520" height="130" rx="28" fill="#8fd3f4" stroke="#3b2c35" stroke-width="6"/>)"
        R"(<circle cx="160" cy="315" r="40" fill="#ffd35c" stroke="#3b2c35" stroke-width="6"/>)"
        R"(<path d="M250 360 L330 280 L410 360 Z" fill="#8bd17c" stroke="#3b2c35" stroke-width="6" stroke-linejoin="round"/>)"
        R"(<path d="M360 360 L440 300 L520 360 Z" fill="#b36bd8" stroke="#3b2c35" stroke-width="6" stroke-linejoin="round"/>)"
        R"(</svg>)");
    addBuiltinPicture(
        kClose,
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="96" viewBox="0 0 96 96">)"
        R"(<circle cx="48" cy="48" r="42" fill="#ff7b6b" stroke="#3b2c35" stroke-width="6"/>)"
        R"(<path d="M32 32 L64 64 M64 32 L32 64" stroke="#fff4e0" stroke-width="10" stroke-linecap="round"/>)"
        R"(</svg>)");
}

GameObject& child(World& w, GameObject& parent, const char* name, Vec2 pos, Vec2 size) {
    GameObject& o = w.createObject(name, &parent);
    o.setAnchoredPosition(pos);
    o.transform().size = size;
    return o;
}

}  // namespace

GameObject* DemoAdNetwork::showing() const {
    World* w = World::currentOrNull();
    if (!w) return nullptr;
    GameObject* found = nullptr;
    w->forEachObject([&](GameObject& o) {
        if (!found && !o.destroyPending() && o.findComponent<AdInterstitial>()) found = &o;
    });
    return found;
}

bool DemoAdNetwork::ready() const {
    return showing() == nullptr;
}

void DemoAdNetwork::show() {
    World& w = World::current();
    GameObject* holder = nullptr;
    if (AdvertisingService* service = AdvertisingService::instance.get())
        holder = &service->gameObject();
    if (!holder)
        if (auto* found = w.findLiveComponent<AdvertisingService>()) holder = &found->gameObject();

    GameObject& root = w.createObject("adInterstitial", holder);
    root.setWorldPosition({0, 0, 0});
    root.transform().size = {kCanvasWidth, kCanvasHeight};
    root.addComponent<Canvas>().sortOrder = kInterstitialLayer;
    root.addComponent<AdInterstitial>();

    // The backdrop covers the whole canvas and takes every tap that misses the close button.
    GameObject& backdrop = child(w, root, "adBackdrop", {0, 0}, {kCanvasWidth, kCanvasHeight});
    backdrop.addComponent<Image>().sprite = kBackdrop;
    GameObject& card = child(w, root, "adCard", {0, 0}, {640, 440});
    card.addComponent<Image>().sprite = kCard;
    GameObject& title = child(w, card, "adTitle", {0, 120}, {560, 90});
    Text& text = title.addComponent<Text>();
    text.text = "Advertisement";
    text.fontSize = 56;
    GameObject& close = child(w, root, "adClose", {300, 200}, {96, 96});
    close.addComponent<Image>().sprite = kClose;
    close.addComponent<Button>().onClick.push_back(
        Binding{Ref<GameObject>(&root), "AdInterstitial", "close"});
}

void AdInterstitial::close() {
    gameObject().destroy();
}

void useDemoAds(AdService& service) {
    auto demo = std::make_shared<DemoAdNetwork>();
    service.setFixed(demo);
    service.addToChain(demo);
}

void registerAdComponents() {
    Registry::global()
        .add<AdInterstitial>("AdInterstitial")
        .method("close", &AdInterstitial::close);
    addPictures();
}

}  // namespace tb
