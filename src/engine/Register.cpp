/*
 * Fills the global registry with the engine's interface, sound and advertising components, then
 * hands over to the motion registration, so one call makes both sets of names known.
 */
#include "engine/Register.h"

#include "engine/Motion.h"
#include "engine/scene/Ads.h"
#include "engine/scene/Audio.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Ui.h"

namespace tb {

void registerEngineComponents() {
    Registry& r = Registry::global();
    r.add<Canvas>("Canvas");
    r.add<Image>("Image");
    r.add<Button>("Button").method("click", &Button::click);
    r.add<Text>("Text");
    r.add<AudioSource>("AudioSource")
        .method("play", &AudioSource::play)
        .method("stop", &AudioSource::stop);
    r.add<AdvertisingService>("AdvertisingService");
    registerMotionComponents();
}

}  // namespace tb
