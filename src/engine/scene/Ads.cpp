/*
 * Writes every interstitial request to the trace before asking whether a network is ready, and
 * keeps a single AdvertisingService across screens.
 */
#include "engine/scene/Ads.h"

#include "engine/core/Trace.h"
#include "engine/scene/GameObject.h"

namespace tb {

Ref<AdvertisingService> AdvertisingService::instance;

void AdService::requestFixed() {
    Trace::global().event("ad", "fixed");
    if (fixed_ && fixed_->ready()) fixed_->show();
}

void AdService::requestChain() {
    Trace::global().event("ad", "chain");
    for (auto& n : chain_) {
        if (n->ready()) {
            n->show();
            return;
        }
    }
}

void AdvertisingService::awake() {
    // A second service destroys its own object and returns, so the first stays registered.
    if (instance.get() && instance.get() != this) {
        gameObject().destroy();
        return;
    }
    instance = Ref<AdvertisingService>(this);
    gameObject().markPersistent();
}

}  // namespace tb
