#pragma once
// The advertising service: two fire-and-forget interstitial requests. Networks are pluggable;
// none is ready by default, so nothing is shown. Every request appears in the trace.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace tb {

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual std::string name() const = 0;
    virtual bool ready() const = 0;
    // Shows an interstitial; only called when ready.
    virtual void show() = 0;
};

class AdService {
public:
    // An interstitial from the single fixed network.
    void requestFixed();
    // An interstitial through the priority chain: the first ready network shows.
    void requestChain();

    void setFixed(std::shared_ptr<AdNetwork> network) { fixed_ = std::move(network); }
    void addToChain(std::shared_ptr<AdNetwork> network) { chain_.push_back(std::move(network)); }

private:
    std::shared_ptr<AdNetwork> fixed_;
    std::vector<std::shared_ptr<AdNetwork>> chain_;
};

// The object in the start scene that stands for the service: it lives across all screens, and
// an interstitial that a network shows is drawn under it, above every screen.
class AdvertisingService : public Component {
public:
    void awake() override;
    static Ref<AdvertisingService> instance;
};

}  // namespace tb
