#pragma once
// The live scene and its frame loop. One frame, in this order:
//   1. time advances one step; input of this step is collected
//   2. contacts (systems)
//   3. pointer events (systems)
//   4. start for components that became eligible, then update for all, in hierarchy order
//   5. due delayed calls, then due routine resumptions, in the order they were scheduled
//   6. tweens, animation players, particles (systems)
//   7. objects destroyed during the frame are removed, with their routines and delayed calls
//   8. draw (systems)
// Time is an integer frame count at 60 frames per second, so headless and windowed runs of the
// same input are identical.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Math.h"
#include "engine/core/Trace.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Input.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Services.h"
#include "engine/scene/SoundMix.h"
#include "engine/scene/System.h"

namespace tb {

class Template;
class TemplateLibrary;
class PrefStore;
class AudioBackend;
class AdService;

// The services a world reaches; the program fills them, tests may swap any of them.
struct Platform {
    PrefStore* prefs = nullptr;
    AudioBackend* audio = nullptr;
    DisplayService* display = nullptr;
    UrlOpener* urls = nullptr;
    AdService* ads = nullptr;
    TemplateLibrary* templates = nullptr;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that is running now (the latest one made and not yet gone).
    static World& current();
    static World* currentOrNull();

    int64_t frame() const { return frame_; }
    double time() const { return static_cast<double>(frame_) * kFrameSeconds; }

    Platform& platform() { return platform_; }
    // The platform's services, each throwing MissingReference when the program left it unset.
    PrefStore& prefs();
    AudioBackend& audio();
    DisplayService& display();
    UrlOpener& urls();
    AdService& ads();
    TemplateLibrary& templates();
    KeyInput& keys() { return keys_; }
    // Which sound groups are switched off (change it with muteSoundGroup, Audio.h).
    SoundMix& soundMix() { return soundMix_; }
    PointerInput& pointer() { return pointer_; }

    // --- objects ---
    // A new empty object at the scene root (or under `parent`), active, lifecycle started.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Copies a template as a new object under `parent` (nullptr: the scene root) at the template's
    // own placement; references inside the copy are resolved to the copy's objects.
    GameObject& instantiate(const Template& t, GameObject* parent = nullptr);
    // Copies a template as a root object at a world position, with no rotation.
    GameObject& instantiateAt(const Template& t, Vec3 worldPosition);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // Removes every object now (for shutting down and for tests).
    void clear();

    // Visits every object depth-first in hierarchy order (a later sibling after an earlier one).
    void forEachObject(const std::function<void(GameObject&)>& visit) const;
    // The n-th (1-based) object with that name in hierarchy order, or nullptr.
    GameObject* findByName(std::string_view name, int nth = 1, bool activeOnly = false) const;
    GameObject* findByTag(std::string_view tag, int nth = 1, bool activeOnly = false) const;
    // The first component of type T on a live object that is active in the hierarchy.
    template <class T>
    T* findLiveComponent() const {
        T* found = nullptr;
        forEachObject([&](GameObject& o) {
            if (found || o.destroyPending() || !o.activeInHierarchy()) return;
            found = o.findComponent<T>();
        });
        return found;
    }

    // The object whose button received the last click.
    Ref<GameObject> lastClicked;

    // --- time ---
    // Runs one frame.
    void step();
    // When set, told after every frame how long it took (the --stats report of headless runs).
    std::function<void(std::chrono::steady_clock::duration took)> frameTimed;
    // Runs frames for `seconds` of simulated time.
    void runFor(double seconds);

    // --- routines and delayed calls ---
    void startRoutine(GameObject& owner, Routine routine);
    void invoke(Component& target, std::string method, double seconds);
    // Ends every routine owned by the object (its object was hidden or is being removed).
    void endRoutinesOf(const GameObject& owner);
    size_t runningRoutines() const;

    // --- systems ---
    template <class S>
    S& addSystem(std::unique_ptr<S> system) {
        S& ref = *system;
        systems_.push_back(std::move(system));
        return ref;
    }
    template <class S>
    S* system() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<S*>(s.get())) return t;
        return nullptr;
    }
    // Runs only the draw phase (a screenshot of the current frame).
    void draw();

    // The failure rule: runs one event; a MissingReference ends just this event (reported only
    // with --verbose) and the game goes on.
    template <class F>
    void deliver(std::string_view what, F&& event) {
        try {
            event();
        } catch (const MissingReference& e) {
            reportMissing(what, e.what());
        }
    }
    static void reportMissing(std::string_view what, std::string_view detail);
    // The same for a lifecycle hook; the description is built only when something was missing.
    template <class F>
    void deliverHook(const Component& c, const char* hook, F&& event) {
        try {
            event();
        } catch (const MissingReference& e) {
            reportMissing(c.classInfo().name + "." + hook + " on " + c.gameObject().path(), e.what());
        }
    }

    // Lifecycle plumbing for GameObject and Component.
    void activationChanged(GameObject& root, bool nowActive);
    void componentEnabledChanged(Component& c, bool nowEnabled);
    void componentAttached(Component& c);
    void scheduleDestroy(GameObject& o);

private:
    struct RoutineState;
    struct DelayedCall;

    void startAndUpdate();
    // Visits active, live objects in hierarchy order, skipping hidden subtrees.
    void walkLive(const std::function<void(GameObject&)>& visit);
    void runDueCalls();
    void removeDestroyed();
    void removeObject(GameObject& o);
    void resume(RoutineState& r);
    void awakeTree(GameObject& root);

    int building_ = 0;  // templates being copied: their components wake when the copy is whole
    bool startsPending_ = false;  // a component may have become eligible for its start
    int64_t frame_ = 0;
    uint64_t sequence_ = 0;
    Platform platform_;
    KeyInput keys_;
    SoundMix soundMix_;
    PointerInput pointer_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<std::unique_ptr<RoutineState>> routines_;
    std::vector<DelayedCall> delayed_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<std::unique_ptr<System>> systems_;
    World* previous_ = nullptr;
    friend struct WaitSeconds;
    friend class GameObject;
};

// Class-wide instance lookup: the registered component if it is still alive, otherwise the first
// live one in the scene (registered and marked persistent). Throws MissingReference if none.
template <class T>
T& classInstance(Ref<T>& slot) {
    if (T* t = slot.get()) return *t;
    T* found = World::current().findLiveComponent<T>();
    if (!found) throw MissingReference(std::string("no live ") + typeid(T).name());
    slot = Ref<T>(found);
    found->gameObject().markPersistent();
    return *found;
}

// The class-wide instance a game class offers, written once: a class that derives from
// ClassWide<Self> has `Self::instance()`, with its own slot.
template <class T>
class ClassWide {
public:
    static T& instance() { return classInstance(slot_); }

private:
    static inline Ref<T> slot_;
};

}  // namespace tb
