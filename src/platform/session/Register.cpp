/*
 * Registers the engine's components, then the advertisement ones, in one call.
 */
#include "platform/session/Register.h"

#include "engine/Register.h"
#include "platform/ads/DemoAds.h"

namespace tb {

void registerPlatformComponents() {
    registerEngineComponents();
    registerAdComponents();
}

}  // namespace tb
