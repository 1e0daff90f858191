/*
 * Reads animation clips from JSON and plays them on scene objects, with time counted in frames.
 * Parsed clips are cached by path and shared, so players hold only their own state: targets, base
 * positions and times. Enabling or restarting an animator just marks it pending; the system's next
 * animate step calls advance, which begins the clip, poses the targets and then fires the events
 * passed since the previous step. The check at the end applies the same path lookup to report what
 * playback would skip without an error.
 */
#include "engine/motion/Animator.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/JsonText.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Template.h"
#include "engine/scene/Ui.h"
#include "engine/scene/World.h"

namespace tb {

using nlohmann::json;

namespace {

// Which axes a track sets, from the form its values take.
enum Axis : unsigned { X = 1, Y = 2, Z = 4, XYZ = 7 };

[[noreturn]] void fail(const std::string& file, const std::string& where, const std::string& what) {
    throw LoadError(file + ": " + where + ": " + what);
}

// lo to hi numbers, each finite as the float it is kept in.
bool isNumbers(const json& v, size_t lo, size_t hi) {
    return v.is_array() && v.size() >= lo && v.size() <= hi &&
           std::all_of(v.begin(), v.end(), [](const json& e) { return fitsFloat(e); });
}

// A number of the clip that is kept as a float: refused when it is beyond a float's range.
void checkFloat(const std::string& file, const std::string& where, const json& v) {
    // floatProblem gives an empty string for a number that fits.
    if (std::string problem = floatProblem(v); !problem.empty()) fail(file, where, problem);
}

AnimationClip::Property propertyFrom(const std::string& file, const std::string& where,
                                     const json& j) {
    using P = AnimationClip::Property;
    static const std::pair<const char*, P> names[] = {
        {"position", P::Position}, {"rotation", P::Rotation}, {"scale", P::Scale},
        {"alpha", P::Alpha},       {"sprite", P::Sprite},     {"active", P::Active}};
    if (j.is_string())
        for (auto& [n, p] : names)
            if (j.get<std::string>() == n) return p;
    // Reached for an unknown name and also for a value that is not a string.
    fail(file, where, "\"property\" must be position, rotation, scale, alpha, sprite or active");
}

// Reads one key's value for a property; returns the axes its form sets.
unsigned readValue(const std::string& file, const std::string& where, AnimationClip::Property p,
                   const json& v, AnimationClip::Key& key) {
    using P = AnimationClip::Property;
    // The returned bits say which axes playback may write. Sprite and active keys return 0 because
    // they use text or flag instead of the vector.
    switch (p) {
        case P::Sprite:
            if (!v.is_string()) fail(file, where, "a sprite key needs a picture path");
            key.text = v.get<std::string>();
            return 0;
        case P::Active:
            if (!v.is_boolean()) fail(file, where, "an active key needs true or false");
            key.flag = v.get<bool>();
            return 0;
        case P::Alpha:
            if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 255)
                fail(file, where, "an alpha key needs a number from 0 to 255");
            key.value.x = v.get<float>();
            return X;
        case P::Position:
        case P::Rotation:
        case P::Scale:
            if (v.is_number()) {
                checkFloat(file, where, v);
                const float f = v.get<float>();
                if (p == P::Position) fail(file, where, "a position key needs [x, y] or [x, y, z]");
                // A single number turns the object about z only, so its x and y angles keep
                // whatever they had.
                if (p == P::Rotation) {
                    key.value.z = f;
                    return Z;
                }
                // A single number scales evenly: 2 becomes {2, 2, 2} and sets all three axes.
                key.value = {f, f, f};
                return XYZ;
            }
            if (!isNumbers(v, 2, 3))
                fail(file, where,
                     "expected a number, [x, y] or [x, y, z] (each within 3.4e+38), got " +
                         quoteJson(v));
            key.value.x = v[0].get<float>();
            key.value.y = v[1].get<float>();
            if (v.size() == 3) {
                key.value.z = v[2].get<float>();
                return XYZ;
            }
            // Two numbers leave z out of the mask, so the target's own z is not overwritten with
            // the key's default.
            return X | Y;
    }
    return XYZ;
}

float lerp(float a, float b, float e) {
    // The end value is returned as it is because the sum can round away from it: with a = 16777216
    // and b = 0.1, b - a rounds to -16777216 and the formula would give 0.
    return e == 1.0f ? b : a + (b - a) * e;
}

// The object a track animates, from the player's own object: "" is the object itself, "a/b" its
// descendants by name and ".." steps up to a parent.
GameObject* findPath(GameObject& player, const AnimationClip::Track& track) {
    // Each step takes the first child of that name, in child order. One missing step makes the
    // whole path fail with nullptr; a track without names yields the player itself.
    GameObject* o = &player;
    for (const std::string& n : track.names) {
        GameObject* next = nullptr;
        if (n == "..")
            next = o->parent();
        else
            for (auto& c : o->children())
                if (c->name() == n) {
                    next = c.get();
                    break;
                }
        if (!next) return nullptr;
        o = next;
    }
    return o;
}

}  // namespace

// ---------------------------------------------------------------- clips

AnimationClip AnimationClip::parse(const std::string& file, const std::string& text) {
    const json j = parseJsonText(file, text);
    if (!j.is_object()) fail(file, "(clip)", "expected an object");
    // Unknown fields are refused, so a misspelt name is an error rather than a setting silently
    // ignored.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "length" && it.key() != "loop" && it.key() != "tracks" &&
            it.key() != "events")
            fail(file, "(clip)", "unknown field \"" + it.key() + "\"");
    AnimationClip clip;
    clip.file = file;
    // The latest key or event time seen so far, which becomes the clip's length when the file
    // gives none: keys up to 1.5 and an event at 2 make a length of 2.
    float last = 0;
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) fail(file, "loop", "expected true or false");
        clip.loop = j["loop"].get<bool>();
    }
    if (j.contains("tracks")) {
        if (!j["tracks"].is_array()) fail(file, "tracks", "expected an array");
        for (size_t i = 0; i < j["tracks"].size(); ++i) {
            const json& t = j["tracks"][i];
            const std::string where = "track " + std::to_string(i);
            if (!t.is_object()) fail(file, where, "expected an object");
            for (auto it = t.begin(); it != t.end(); ++it)
                if (it.key() != "path" && it.key() != "property" && it.key() != "ease" &&
                    it.key() != "keys")
                    fail(file, where, "unknown field \"" + it.key() + "\"");
            Track track;
            if (t.contains("path")) {
                if (!t["path"].is_string()) fail(file, where, "\"path\" must be a string");
                track.path = t["path"].get<std::string>();
                std::stringstream parts(track.path);
                std::string part;
                // Empty parts are dropped, so "a//b" and "a/b" name the same object and "" leaves
                // no names at all.
                while (std::getline(parts, part, '/'))
                    if (!part.empty()) track.names.push_back(part);
            }
            if (!t.contains("property")) fail(file, where, "every track needs a \"property\"");
            track.property = propertyFrom(file, where, t["property"]);
            if (t.contains("ease")) {
                // An easing that is not a string ends in the same error as an unknown name.
                auto e = t["ease"].is_string() ? easeFromName(t["ease"].get<std::string>())
                                               : std::nullopt;
                if (!e) fail(file, where, "unknown easing " + quoteJson(t["ease"]));
                track.ease = *e;
            }
            if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty())
                fail(file, where, "every track needs \"keys\": [[time, value], ...]");
            // One axis mask serves the whole track, since playback blends neighbouring keys.
            // Mixing [x, y] with [x, y, z] would blend a z that one of the keys never gave.
            std::optional<unsigned> axes;
            for (const json& k : t["keys"]) {
                if (!k.is_array() || k.size() != 2 || !k[0].is_number() || k[0].get<double>() < 0)
                    fail(file, where, "a key is [time, value] with a time of 0 or more");
                checkFloat(file, where, k[0]);
                Key key;
                key.time = k[0].get<float>();
                const unsigned a = readValue(file, where, track.property, k[1], key);
                if (axes && *axes != a)
                    fail(file, where, "every key of a track needs the same form of value");
                axes = a;
                track.keys.push_back(key);
                last = std::max(last, key.time);
            }
            // Playback searches forward through the keys and needs them in time order; the file
            // may list them in any order. Keys with equal times keep their written order, which
            // makes a jump: with [1, 0] then [1, 255], the value at time 1 is 255.
            std::stable_sort(track.keys.begin(), track.keys.end(),
                             [](const Key& a, const Key& b) { return a.time < b.time; });
            track.axes = axes.value_or(XYZ);
            clip.tracks.push_back(std::move(track));
        }
    }
    if (j.contains("events")) {
        if (!j["events"].is_array()) fail(file, "events", "expected an array");
        for (const json& e : j["events"]) {
            if (!e.is_object() || !e.contains("time") || !e["time"].is_number() ||
                e["time"].get<double>() < 0 || !e.contains("call") || !e["call"].is_string() ||
                e.size() != 2)
                fail(file, "events", "an event is {\"time\": seconds, \"call\": \"method\"}");
            checkFloat(file, "events", e["time"]);
            clip.events.push_back({e["time"].get<float>(), e["call"].get<std::string>()});
            last = std::max(last, clip.events.back().time);
        }
        // Events at the same time stay in file order, and fire in that order.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const Event& a, const Event& b) { return a.time < b.time; });
    }
    // Only a default: an explicit length replaces it, and may be shorter or longer than the last
    // key.
    clip.length = last;
    if (j.contains("length")) {
        if (!j["length"].is_number() || j["length"].get<double>() < 0)
            fail(file, "length", "expected a number of seconds, 0 or more");
        checkFloat(file, "length", j["length"]);
        clip.length = j["length"].get<float>();
    }
    return clip;
}

const AnimationClip& AnimationClip::load(const TemplateLibrary& library,
                                         const std::string& relativePath) {
    return loadFile(library.resolve(relativePath), relativePath);
}

const AnimationClip& AnimationClip::loadFile(const std::filesystem::path& path,
                                             const std::string& relativePath) {
    // Clips stay here until the program ends, so the returned references and the animators' clip_
    // pointers remain valid. A file changed after its first load is not read again.
    static std::map<std::string, std::unique_ptr<AnimationClip>> cache;
    const std::string key = path.string();
    if (auto it = cache.find(key); it != cache.end()) return *it->second;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LoadError(relativePath + ": cannot read the animation clip");
    std::stringstream text;
    text << in.rdbuf();
    // A clip that fails to parse throws before it is stored, so a later load reads the file
    // afresh. The relative path serves for messages; the resolved path is the cache key.
    auto clip = std::make_unique<AnimationClip>(parse(relativePath, text.str()));
    const AnimationClip& ref = *clip;
    cache.emplace(key, std::move(clip));
    return ref;
}

// ---------------------------------------------------------------- the player

void Animator::fields(Fields& f) {
    f.asset("clip", clip, AssetKind::Animation);
    f("speed", speed);
}

void Animator::awake() {
    // In a world without this system the animator is simply not tracked.
    if (auto* s = world().system<AnimatorSystem>()) s->track(*this);
}

void Animator::onEnable() {
    // Counted from the frame it was enabled in, like a tween request made then.
    restartPending_ = true;
    pendingFrame_ = world().frame();
}

void Animator::onDisable() {
    // Also drops a start that has not happened yet. The targets keep the last pose written, and
    // enabling again plays from the beginning instead of resuming.
    restartPending_ = false;
    playing_ = false;
}

void Animator::restart() {
    // The start itself waits for the next animate step, so several calls before it still make one
    // start.
    restartPending_ = true;
    pendingFrame_ = world().frame();
}

void Animator::begin(World& world) {
    playing_ = false;
    finished_ = false;
    if (clip.empty()) {
        clip_ = nullptr;
        return;
    }
    clip_ = &AnimationClip::load(world.templates(), clip);
    const size_t n = clip_->tracks.size();
    // Bases outlive a restart, so that offsets do not pile up. With a base x of 100 and a last key
    // of 50 the object ends at 150; taking 150 as the new base would send the next run to 200.
    if (bases_.size() != n) {
        bases_.assign(n, Vec3{});
        based_.assign(n, false);
    }
    // Targets are looked up anew at each start, so children added or renamed since the last one
    // are taken into account.
    targets_.assign(n, Ref<GameObject>());
    for (size_t i = 0; i < n; ++i) {
        const AnimationClip::Track& t = clip_->tracks[i];
        GameObject* target = findPath(gameObject(), t);
        // A missing target leaves an empty reference, and evaluate skips that track while the
        // others play.
        targets_[i] = Ref<GameObject>(target);
        if (!target && log::isVerbose())
            World::reportMissing("animation " + clip,
                                 gameObject().path() + " has no child \"" + t.path + "\"");
        // Only position keys are offsets and need a base; rotation and scale keys are absolute.
        if (target && t.property == AnimationClip::Property::Position && !based_[i]) {
            bases_[i] = target->transform().localPosition;
            based_[i] = true;
        }
    }
    // Time runs from the request, not from this step: a clip requested in frame 100 and begun in
    // frame 101 is already one frame in. The minimum keeps the start from lying after the current
    // frame.
    startFrame_ = std::min(pendingFrame_, world.frame());
    time_ = 0;
    lastTime_ = -1;  // so that events at time 0 fire on the first frame
    playing_ = true;
}

void Animator::evaluate(double t) {
    using P = AnimationClip::Property;
    // The loop below finds the last key at or before t. With keys at 0, 1 and 3 and t = 2, a is
    // the key at 1, b the key at 3, and the fraction before easing is (2 - 1) / (3 - 1) = 0.5.
    for (size_t i = 0; i < clip_->tracks.size(); ++i) {
        GameObject* target = targets_[i].get();
        if (!target) continue;
        const AnimationClip::Track& track = clip_->tracks[i];
        const auto& keys = track.keys;
        size_t j = 0;
        while (j + 1 < keys.size() && keys[j + 1].time <= t) ++j;
        const AnimationClip::Key& a = keys[j];
        const AnimationClip::Key& b = j + 1 < keys.size() ? keys[j + 1] : keys[j];
        // Stays 0 before the first key and after the last one, which holds that key's value. When
        // it is computed, b.time is greater than t and t greater than a.time, so the division is
        // never by zero.
        float e = 0;
        if (&a != &b && t > a.time)
            e = applyEase(track.ease, static_cast<float>((t - a.time) / (b.time - a.time)));
        const Vec3 v{lerp(a.value.x, b.value.x, e), lerp(a.value.y, b.value.y, e),
                     lerp(a.value.z, b.value.z, e)};
        Transform& tr = target->transform();
        // Axes the track does not set are left alone, free for another track or for game code.
        auto set = [&](Vec3& out, Vec3 value) {
            if (track.axes & X) out.x = value.x;
            if (track.axes & Y) out.y = value.y;
            if (track.axes & Z) out.z = value.z;
        };
        switch (track.property) {
            case P::Position:
                set(tr.localPosition, bases_[i] + v);
                break;
            case P::Rotation:
                set(tr.localEuler, v);
                break;
            case P::Scale:
                set(tr.localScale, v);
                break;
            case P::Alpha:
                // The value is rounded and clamped before the cast, so an eased result outside 0
                // to 255 cannot wrap round in the byte. A target without an Image is skipped.
                if (auto* img = target->findComponent<Image>())
                    img->color.a = static_cast<uint8_t>(std::clamp(std::lround(v.x), 0L, 255L));
                break;
            case P::Sprite:
                // Pictures and active flags are not blended: the earlier key holds until the next
                // one's time is reached.
                if (auto* img = target->findComponent<Image>()) img->sprite = a.text;
                break;
            case P::Active:
                // Called only on a change, not again on every frame between two keys.
                if (target->activeSelf() != a.flag) target->setActive(a.flag);
                break;
        }
    }
}

void Animator::fireEvents(World& world, double from, double to) {
    // Events whose time lies in (from, to], in clip time.
    for (const AnimationClip::Event& e : clip_->events) {
        // Open at the start and closed at the end, so ranges that meet fire an event once: one at
        // 0.5 belongs to (0.4, 0.5] and not to (0.5, 0.6].
        if (!(e.time > from && e.time <= to)) continue;
        world.deliver("animation event " + e.call, [&] {
            if (!gameObject().sendMessage(e.call) && log::isVerbose())
                World::reportMissing("animation event",
                                     gameObject().path() + " has no method " + e.call);
        });
    }
}

void Animator::advance(World& world) {
    if (restartPending_) {
        // Cleared before begin, which can throw: an unreadable clip is then tried once per request
        // rather than every frame.
        restartPending_ = false;
        begin(world);
    }
    if (!playing_ || finished_ || !clip_) return;
    // Worked out from the start frame each time rather than summed, so rounding errors do not
    // build up. The current speed applies to the whole span: 30 frames at 60 per second and speed
    // 2 give 1 second.
    const double raw = static_cast<double>(world.frame() - startFrame_) / kFramesPerSecond * speed;
    const double len = clip_->length;
    // Kept before it is overwritten, as the lower end of the range of events to fire.
    const double last = lastTime_;
    lastTime_ = raw;
    // A looping clip of length 0 takes the other branch, since fmod and the divisions here need a
    // length above 0. It shows its pose once and finishes.
    if (clip_->loop && len > 0) {
        time_ = std::fmod(raw, len);
        evaluate(time_);
        // Walk the cycles this frame touched, so events at a wrap are not skipped.
        const auto firstCycle = static_cast<int64_t>(std::floor(std::max(last, 0.0) / len));
        const auto lastCycle = static_cast<int64_t>(std::floor(raw / len));
        // A method called by an event may disable this animator, which clears playing_ and stops
        // the remaining cycles.
        for (int64_t c = firstCycle; c <= lastCycle && playing_; ++c) {
            // Shifts the range into this cycle's own time. With a length of 2 and a step from 1.5
            // to 2.5, cycle 0 covers (1.5, 2.5] and cycle 1 covers (-0.5, 0.5], so events at 2 and
            // at 0 both fire.
            const double base = static_cast<double>(c) * len;
            fireEvents(world, last - base, raw - base);
        }
        return;
    }
    // Capped so that the final step lands on the pose at the clip's length, however far the frame
    // overshot it.
    time_ = std::min(raw, len);
    // Set before the events fire; a restart requested by one of them stays pending and clears this
    // flag when it begins.
    if (raw >= len) finished_ = true;
    evaluate(time_);
    // Events come after the pose, so their methods see the targets already moved.
    fireEvents(world, last, time_);
}

void AnimatorSystem::track(Animator& a) {
    // An animator listed twice would be advanced twice in a frame.
    if (a.tracked_) return;
    a.tracked_ = true;
    animators_.emplace_back(&a);
}

void AnimatorSystem::animate(World& world) {
    std::erase_if(animators_, [](const Ref<Animator>& r) { return !r.get(); });
    // The count is fixed first and items are reached by index, because an event method may create
    // animators and make the vector reallocate. Those added during the loop wait for the next
    // step.
    const size_t n = animators_.size();
    for (size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i].get();
        // Inactive animators are passed over but stay listed, ready for when they are enabled
        // again.
        if (!a || !a->isActiveAndEnabled() || a->gameObject().destroyPending()) continue;
        // Idle and finished players are skipped unless a start is pending.
        if (!a->restartPending_ && (!a->playing_ || a->finished_)) continue;
        try {
            world.deliverHook(*a, "animation", [&] { a->advance(world); });
        } catch (const LoadError& e) {
            // A clip named by scene data was parsed when its scene loaded; one that game code
            // sets later and that cannot be read plays nothing.
            log::warning(e.what());
            a->playing_ = false;
        }
    }
}

// ---------------------------------------------------------------- --check

void checkAnimator(const Component& c, const std::function<void(std::string)>& report) {
    // The cast is unchecked, so this must be given an Animator.
    const auto& a = static_cast<const Animator&>(c);
    if (a.clip.empty()) return;
    const TemplateLibrary& library = c.world().templates();
    const AnimationClip* clip = nullptr;
    try {
        clip = &AnimationClip::load(library, a.clip);
    } catch (const LoadError& e) {
        report(e.what());
        // Without a parsed clip there is nothing more to examine; the problems found below are
        // reported one by one and the check goes on.
        return;
    }
    for (const AnimationClip::Track& t : clip->tracks) {
        GameObject* target = findPath(c.gameObject(), t);
        if (!target) {
            report(a.clip + ": no child \"" + t.path + "\"");
            continue;
        }
        // These two properties are written to the target's Image, and playback passes over a
        // target that has none.
        const bool needsImage = t.property == AnimationClip::Property::Alpha ||
                                t.property == AnimationClip::Property::Sprite;
        if (needsImage && !target->findComponent<Image>())
            report(a.clip + ": \"" + (t.path.empty() ? target->name() : t.path) +
                   "\" has no Image to animate");
        if (t.property == AnimationClip::Property::Sprite)
            for (const auto& k : t.keys) {
                // Caught for each key, so one bad picture does not hide the next.
                try {
                    library.checkAsset(k.text, AssetKind::Sprite);
                } catch (const LoadError& e) {
                    report(a.clip + ": " + e.what());
                }
            }
    }
    for (const AnimationClip::Event& e : clip->events) {
        // Looks through the components of the animator's own object only, not its children or the
        // track targets.
        bool found = false;
        for (auto& comp : c.gameObject().components())
            if (comp->classInfo().methods.count(e.call)) found = true;
        if (!found) report(a.clip + ": no component here has the event method \"" + e.call + "\"");
    }
}

}  // namespace tb
