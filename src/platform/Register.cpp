#include "Register.h"

#include "Ads.h"
#include "Audio.h"
#include "Registry.h"
#include "Ui.h"
#include "ads/DemoAds.h"
#include "tween/Motion.h"

namespace tb {

void registerPlatformComponents() {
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
    registerAdComponents();
}

}  // namespace tb
