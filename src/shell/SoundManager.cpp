#include "shell/SoundManager.h"

#include "shell/NavigationManager.h"
#include "shell/SoundSettings.h"

namespace shell {

tb::Ref<SoundManager> SoundManager::_instance;

void SoundManager::fields(tb::Fields& f) {
    using tb::AssetKind;
    f.asset("help", help, AssetKind::Sound);
    f.asset("levelClick", levelClick, AssetKind::Sound);
    f.asset("cake", cake, AssetKind::Sound);
    f.asset("goodjob", goodjob, AssetKind::Sound);
    f.asset("john", john, AssetKind::Sound);
    f.asset("jennifer", jennifer, AssetKind::Sound);
    f.asset("jenny", jenny, AssetKind::Sound);
    f.asset("trash", trash, AssetKind::Sound);
    f.asset("malica", malica, AssetKind::Sound);
    f.asset("hammer", hammer, AssetKind::Sound);
    f.asset("rubbing", rubbing, AssetKind::Sound);
    f.asset("welldone", welldone, AssetKind::Sound);
    f.asset("showering", showering, AssetKind::Sound);
    f.asset("order", order, AssetKind::Sound);
    f.asset("collision", collision, AssetKind::Sound);
    f.asset("bottlePlacing", bottlePlacing, AssetKind::Sound);
    f.asset("shower", shower, AssetKind::Sound);
    f.asset("noseWipe", noseWipe, AssetKind::Sound);
    f("waterFilling", waterFilling);
    f("Background", Background);
}

SoundManager& SoundManager::instance() { return tb::classInstance(_instance); }

void SoundManager::awake() {
    SoundManager* registered = _instance.get();
    if (!registered) {
        _instance = tb::Ref<SoundManager>(this);
        gameObject().markPersistent();
        // Before the music source starts: music switched off never sounds, not even for a frame.
        applySoundSettings();
    } else if (registered != this) {
        gameObject().destroy();
    }
}

void SoundManager::applySoundSettings() {
    const tb::PrefStore& prefs = world().prefs();
    for (const SoundSwitch& s : kSoundSwitches)
        tb::muteSoundGroup(world(), s.group, prefs.getInt(s.key) != 0);
}

void SoundManager::cue(const char* method, const std::string& clip, tb::SoundGroup group) {
    // Looked up at every call: the cue source is whatever the object carries now.
    tb::AudioSource& source = gameObject().getComponent<tb::AudioSource>();
    tb::Trace::global().event("cue", method);
    source.playOneShot(clip, group);
}

// The spoken lines (names, the help line, praise, the dinner table's call) are voice; the rest
// are effects. The grown-ups can switch each off on its own.
constexpr tb::SoundGroup kVoice = tb::SoundGroup::Voice;

void SoundManager::PlayhelpSound() {
    cue("PlayhelpSound", help, kVoice);
}
void SoundManager::PlaylevelClickSound() { cue("PlaylevelClickSound", levelClick); }
void SoundManager::PlayCakeSound() { cue("PlayCakeSound", cake); }
void SoundManager::PlayGoodJobSound() {
    cue("PlayGoodJobSound", goodjob, kVoice);
}
void SoundManager::PlayJohnSound() {
    cue("PlayJohnSound", john, kVoice);
}
void SoundManager::PlayJenniferSound() {
    cue("PlayJenniferSound", jennifer, kVoice);
}
void SoundManager::PlayTrashSound() { cue("PlayTrashSound", trash); }
void SoundManager::PlayJennySound() {
    cue("PlayJennySound", jenny, kVoice);
}
void SoundManager::PlayHammerSound() { cue("PlayHammerSound", hammer); }
void SoundManager::PlayRubbingSound() { cue("PlayRubbingSound", rubbing); }
void SoundManager::PlayMalicaSound() {
    cue("PlayMalicaSound", malica, kVoice);
}
void SoundManager::PlaydoneSound() {
    cue("PlaydoneSound", welldone, kVoice);
}
// The two shower cues are crossed on purpose: scene data and clips were named that way.
void SoundManager::PlayShowerSound() { cue("PlayShowerSound", showering); }
void SoundManager::PlayOrderSound() {
    cue("PlayOrderSound", order, kVoice);
}
void SoundManager::PlayCollisionSound() { cue("PlayCollisionSound", collision); }
void SoundManager::PlayBottlePlacingSound() { cue("PlayBottlePlacingSound", bottlePlacing); }
void SoundManager::PlayShoweringSound() { cue("PlayShoweringSound", shower); }
void SoundManager::PlayWipingNoseSound() { cue("PlayWipingNoseSound", noseWipe); }

void SoundManager::SetBackgroundMusicVolume(float value) {
    Background->setVolume(value);
    tb::Trace::global().event("music", "volume " + tb::formatNumber(value));
}

void SoundManager::SetBackgroundMusicPitch(float value) {
    Background->setPitch(value);
    tb::Trace::global().event("music", "pitch " + tb::formatNumber(value));
}

void registerShellComponents() {
    tb::Registry& r = tb::Registry::global();
    r.add<NavigationManager>("NavigationManager");
    // A screen the navigator has no template for could never be shown: the game would stop at
    // the button that asks for it.
    r.addContract("NavigationManager", [](const tb::Component& c, const auto& report) {
        const auto& nav = static_cast<const NavigationManager&>(c);
        for (const auto& scene : kGameSceneNames)
            if (!nav.templateFor(static_cast<GameScene>(scene.value)))
                report(std::string("no screen template for ") + scene.name);
    });
    r.add<SoundManager>("SoundManager")
        .method("PlayhelpSound", &SoundManager::PlayhelpSound)
        .method("PlaylevelClickSound", &SoundManager::PlaylevelClickSound)
        .method("PlayCakeSound", &SoundManager::PlayCakeSound)
        .method("PlayGoodJobSound", &SoundManager::PlayGoodJobSound)
        .method("PlayJohnSound", &SoundManager::PlayJohnSound)
        .method("PlayJenniferSound", &SoundManager::PlayJenniferSound)
        .method("PlayTrashSound", &SoundManager::PlayTrashSound)
        .method("PlayJennySound", &SoundManager::PlayJennySound)
        .method("PlayHammerSound", &SoundManager::PlayHammerSound)
        .method("PlayRubbingSound", &SoundManager::PlayRubbingSound)
        .method("PlayMalicaSound", &SoundManager::PlayMalicaSound)
        .method("PlaydoneSound", &SoundManager::PlaydoneSound)
        .method("PlayShowerSound", &SoundManager::PlayShowerSound)
        .method("PlayOrderSound", &SoundManager::PlayOrderSound)
        .method("PlayCollisionSound", &SoundManager::PlayCollisionSound)
        .method("PlayBottlePlacingSound", &SoundManager::PlayBottlePlacingSound)
        .method("PlayShoweringSound", &SoundManager::PlayShoweringSound)
        .method("PlayWipingNoseSound", &SoundManager::PlayWipingNoseSound);
}

}  // namespace shell
