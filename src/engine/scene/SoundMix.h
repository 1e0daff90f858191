#pragma once
// Which kinds of sound are switched off. Every sound belongs to one group: the background music,
// spoken voice lines, or effects (everything else). A switched-off group sounds at no volume;
// its looping voices keep their place, so music switched back on goes on where it would be.
#include <array>

#include "engine/scene/Fields.h"

namespace tb {

enum class SoundGroup { Effects = 0, Music = 1, Voice = 2 };

// The groups' names in scene data ("group": "music") and in the trace.
inline constexpr EnumName kSoundGroupNames[] = {{"effects", 0}, {"music", 1}, {"voice", 2}};

class SoundMix {
  public:
    bool muted(SoundGroup g) const { return muted_[static_cast<size_t>(g)]; }
    // Returns whether anything changed.
    bool setMuted(SoundGroup g, bool muted) {
        bool& slot = muted_[static_cast<size_t>(g)];
        if (slot == muted) return false;
        slot = muted;
        return true;
    }

  private:
    std::array<bool, 3> muted_{};
};

}  // namespace tb
