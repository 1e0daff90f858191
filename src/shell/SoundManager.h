#pragma once
// The game's one audio cue player. It holds every voice and sound clip and plays them by cue
// name, as one-shots on the first audio source of its own object, so cues overlap freely. It
// also reaches the background music and the water-filling sound.
#include <string>

#include "engine/Engine.h"

namespace shell {

class SoundManager : public tb::Component {
public:
    void fields(tb::Fields& f) override;
    void awake() override;

    static SoundManager& instance();

    void PlayhelpSound();
    void PlaylevelClickSound();
    void PlayCakeSound();
    void PlayGoodJobSound();
    void PlayJohnSound();
    void PlayJenniferSound();
    void PlayTrashSound();
    void PlayJennySound();
    void PlayHammerSound();
    void PlayRubbingSound();
    void PlayMalicaSound();
    void PlaydoneSound();
    void PlayShowerSound();
    void PlayOrderSound();
    void PlayCollisionSound();
    void PlayBottlePlacingSound();
    void PlayShoweringSound();
    void PlayWipingNoseSound();

    void SetBackgroundMusicVolume(float value);
    void SetBackgroundMusicPitch(float value);

    // Switches music, effects and voice lines off or on as the grown-ups' switches in the save
    // say (SoundSettings.h). Done when the cue player is made, and again whenever one changes.
    void applySoundSettings();

    // The clips, in the order the scene data lists them.
    std::string help, levelClick, cake, goodjob, john, jennifer, jenny, trash, malica, hammer,
        rubbing, welldone, showering, order, collision, bottlePlacing, shower, noseWipe;
    tb::Ref<tb::AudioSource> waterFilling;
    tb::Ref<tb::AudioSource> Background;

    static tb::Ref<SoundManager> _instance;

private:
  void cue(const char* method, const std::string& clip,
           tb::SoundGroup group = tb::SoundGroup::Effects);
};

// Registers the shell's components and their methods reachable by name.
void registerShellComponents();

}  // namespace shell
