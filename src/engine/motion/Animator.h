#pragma once
// Animation players. An Animator plays one clip, a JSON file under assets/anim/, while it is
// enabled on an active object. Enabling it (or showing its object) always starts the clip from
// the beginning: scene data leaves a player disabled and a level step enables it to run its
// animation, and enabling it again replays it. A clip that plays once stays on its last frame.
//
// Clip file (comments allowed):
//   { "length": 2,            // seconds; default: the time of the last key or event
//     "loop": true,           // default false: play once
//     "tracks": [
//       { "path": "",          // "" the player's own object, "arm/hand" children by name,
//                              // "../lid" a sibling, "../../oven/door" further away
//         "property": "position",   // position | rotation | scale | alpha | sprite | active
//         "ease": "easeInOutQuad",  // between keys; default linear (sprite and active step)
//         "keys": [[0, [0, 0]], [1, [0, 40]], [2, [0, 0]]] } ],
//     "events": [ { "time": 2, "call": "onDoorOpen" } ] }   // a method by name on the object
// Values: position is an offset in local pixels ([x, y] or [x, y, z]) from where the object was
// when the clip first played; rotation is the local Euler z in degrees (or [x, y, z]); scale is
// the local scale (a number for all three axes, or [x, y] / [x, y, z]); alpha is the image's
// alpha byte 0..255; sprite is a picture path under assets/; active is true or false.
// A track may reach past the player's own children, so a clip that starts when its object is
// shown can change a picture elsewhere on the screen at that very moment; the objects are looked
// up when the clip starts.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/motion/Easing.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/System.h"

namespace tb {

class TemplateLibrary;
class World;

struct AnimationClip {
    enum class Property { Position, Rotation, Scale, Alpha, Sprite, Active };
    struct Key {
        float time = 0;
        Vec3 value;         // position, rotation, scale, alpha (in .x)
        std::string text;   // sprite
        bool flag = false;  // active
    };
    struct Track {
        std::string path;
        std::vector<std::string> names;  // the path split at '/'
        Property property = Property::Position;
        Ease ease = Ease::linear;
        unsigned axes = 7;      // bit 0 x, bit 1 y, bit 2 z: the axes the keys set
        std::vector<Key> keys;  // sorted by time
    };
    struct Event {
        float time = 0;
        std::string call;
    };

    std::string file;
    float length = 0;
    bool loop = false;
    std::vector<Track> tracks;
    std::vector<Event> events;  // sorted by time

    // Parses a clip; LoadError naming the file and what is wrong.
    static AnimationClip parse(const std::string& file, const std::string& text);
    // Loads a clip by its path under the assets folder, once per file for the whole run.
    static const AnimationClip& load(const TemplateLibrary& library,
                                     const std::string& relativePath);
    // The same by the file's path, with `relativePath` the name messages give it.
    static const AnimationClip& loadFile(const std::filesystem::path& file,
                                         const std::string& relativePath);
};

class Animator : public Component {
  public:
    void fields(Fields& f) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;

    std::string clip;  // path under assets/ ("anim/door_open.json")
    float speed = 1;   // playback rate

    bool playing() const { return playing_; }
    // Seconds into the clip (within the current cycle for a looping clip).
    double clipTime() const { return time_; }
    // Starts the clip again from its beginning (as enabling does).
    void restart();

    // Frame phase 6: one frame of playback.
    void advance(World& world);

  private:
    void begin(World& world);
    void evaluate(double t);
    void fireEvents(World& world, double from, double to);

    const AnimationClip* clip_ = nullptr;
    std::vector<Ref<GameObject>> targets_;
    std::vector<Vec3> bases_;  // each track's base position, taken when the clip first played
    std::vector<bool> based_;
    bool restartPending_ = false;
    bool playing_ = false;
    bool finished_ = false;
    int64_t startFrame_ = 0;
    int64_t pendingFrame_ = 0;
    double time_ = 0;
    double lastTime_ = 0;
    bool tracked_ = false;
    friend class AnimatorSystem;
};

// Frame phase 6, after the tweens: advances every animation player.
class AnimatorSystem : public System {
  public:
    void animate(World& world) override;
    void track(Animator& a);

  private:
    std::vector<Ref<Animator>> animators_;
};

// --check: the clip parses, every path names a child, every sprite exists, alpha tracks have an
// image to act on.
void checkAnimator(const Component& c, const std::function<void(std::string)>& report);

}  // namespace tb
