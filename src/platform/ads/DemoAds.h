#pragma once
// The `--ads demo` network: always ready, it shows a full-screen placeholder interstitial (a
// dimmed backdrop, a card and a close button) as objects under the AdvertisingService object,
// drawn above every screen. The backdrop swallows every tap; a tap on the close button takes
// the placeholder away.
#include <memory>
#include <string>

#include "engine/scene/Ads.h"
#include "engine/scene/Component.h"

namespace tb {

// The canvas layer of the placeholder: above every screen.
inline constexpr int kInterstitialLayer = 1000;

class DemoAdNetwork : public AdNetwork {
  public:
    std::string name() const override { return "demo"; }
    // Ready unless a placeholder is already on the screen.
    bool ready() const override;
    void show() override;
    // The placeholder shown now, or nullptr.
    GameObject* showing() const;
};

// Sits on the placeholder's root; its close button calls `close`.
class AdInterstitial : public Component {
  public:
    void close();
};

// Puts the demo network in both places a request can look: as the fixed network and first in
// the priority chain.
void useDemoAds(AdService& service);

// Registers the components the advertising layer adds and its built-in pictures.
void registerAdComponents();

}  // namespace tb
