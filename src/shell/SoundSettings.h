#pragma once
// The grown-ups' sound switches, kept in the save beside the game's progress. A key holds 1 while
// its kind of sound is off; an absent key reads 0, so every sound is on until someone turns it
// off. The keys have a dot in them, which no key of the game's own ever has (those are character
// names and level names), so a switch can never be mistaken for progress or the other way round,
// whichever copy of the game merged them into the save.
#include "engine/scene/SoundMix.h"

namespace shell {

struct SoundSwitch {
    const char* key;
    tb::SoundGroup group;
};

inline constexpr SoundSwitch kSoundSwitches[] = {
    {"settings.musicOff", tb::SoundGroup::Music},
    {"settings.soundsOff", tb::SoundGroup::Effects},
    {"settings.voiceOff", tb::SoundGroup::Voice},
};

}  // namespace shell
