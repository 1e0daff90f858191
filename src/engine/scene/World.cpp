/*
 * Owns the object tree and drives it frame by frame. A component is woken, enabled and started
 * before it is updated, and the awoken_, enabled_ and started_ flags record how far it has come.
 * Destroying an object only marks and queues it; removeDestroyed frees it later in the frame, so
 * code that is still running keeps valid objects. Hooks can change the tree at almost any point,
 * which is why the loops here gather handles first and test each one again before the call.
 * Delayed calls and routines share one sequence counter, which settles their order within a frame.
 */
#include "engine/scene/World.h"

#include <algorithm>

#include "engine/scene/Registry.h"
#include "engine/scene/Template.h"

namespace tb {

// `ended` only marks a routine as finished; step() destroys the coroutine handle later. `running`
// is true while its code is on the call stack, and step() must not destroy the handle during that
// time.
struct World::RoutineState {
    Ref<GameObject> owner;
    Routine::Handle handle;
    uint64_t sequence = 0;
    bool running = false;
    bool ended = false;
};

// `dueFrame` is an absolute frame number, not a countdown. The target is a handle, so a call whose
// component has been freed is dropped instead of run.
struct World::DelayedCall {
    Ref<Component> target;
    std::string method;
    int64_t dueFrame;
    uint64_t sequence;
};

namespace {
World* gCurrent = nullptr;
}

// Worlds nest like a stack: the new one becomes current and remembers the one before it, which the
// destructor puts back. They must therefore be destroyed in the reverse order of their creation.
World::World() : previous_(gCurrent) {
    gCurrent = this;
    Trace::global().setClock([this] { return frame_; });
}

World::~World() {
    // Objects go first, while this world is still current and its systems still exist, because the
    // onDisable and onDestroy hooks and objectRemoved need both.
    clear();
    for (auto& r : routines_)
        if (r->handle) r->handle.destroy();
    routines_.clear();
    systems_.clear();
    gCurrent = previous_;
    if (gCurrent) {
        World* w = gCurrent;
        Trace::global().setClock([w] { return w->frame_; });
    } else {
        Trace::global().setClock(nullptr);
    }
}

World& World::current() {
    if (!gCurrent) throw MissingReference("no running world");
    return *gCurrent;
}

World* World::currentOrNull() { return gCurrent; }

namespace {
// Turns a platform service that was not supplied into a MissingReference that names it, so callers
// can use the returned reference without a null test.
template <class T>
T& require(T* service, const char* what) {
    if (!service) throw MissingReference(std::string("no ") + what + " service");
    return *service;
}
}  // namespace

PrefStore& World::prefs() { return require(platform_.prefs, "preference"); }
AudioBackend& World::audio() { return require(platform_.audio, "audio"); }
DisplayService& World::display() { return require(platform_.display, "display"); }
UrlOpener& World::urls() { return require(platform_.urls, "web address"); }
AdService& World::ads() { return require(platform_.ads, "advertising"); }
TemplateLibrary& World::templates() { return require(platform_.templates, "template"); }

void World::reportMissing(std::string_view what, std::string_view detail) {
    if (!log::isVerbose()) return;
    log::verbose(std::string("missing reference in ") + std::string(what) + ": " + std::string(detail));
}

// ---------------------------------------------------------------- objects

GameObject& World::createObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *obj;
    // The parent link is set here without any hook. The list owns the object through a unique_ptr,
    // so the returned reference stays valid when the list grows.
    ref.parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(std::move(obj));
    return ref;
}

void World::awakeTree(GameObject& root) {
    startsPending_ = true;
    // Awake every component first, then enable: a component's onEnable may rely on its
    // neighbours having run their awake.
    std::vector<GameObject*> order;
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
        // A hidden object hides its whole subtree, so nothing below it wakes now. Those components
        // wake when activationChanged calls this again for the object that was shown.
        if (!o.active_) return;
        order.push_back(&o);
        for (auto& c : o.children_) collect(*c);
    };
    collect(root);
    std::vector<Ref<Component>> newlyEnabled;
    for (GameObject* o : order) {
        std::vector<Ref<Component>> comps;
        for (auto& c : o->components_) comps.emplace_back(c.get());
        for (auto& ref : comps) {
            Component* c = ref.get();
            // An awake that ran earlier in this loop may have removed this component or hidden its
            // object, so both are tested again.
            if (!c || !c->owner_->activeInHierarchy()) continue;
            if (!c->awoken_) {
                c->awoken_ = true;
                deliverHook(*c, "awake", [&] { c->awake(); });
            }
            // Components that woke long ago are added too, so an object that is hidden and shown
            // again gets a new onEnable but no second awake.
            if (ref.get() && c->enabled_) newlyEnabled.push_back(ref);
        }
    }
    for (auto& ref : newlyEnabled) {
        Component* c = ref.get();
        if (c && c->enabled_ && c->owner_->activeInHierarchy())
            deliverHook(*c, "onEnable", [&] { c->onEnable(); });
    }
}

void World::activationChanged(GameObject& root, bool nowActive) {
    if (nowActive) {
        awakeTree(root);
        return;
    }
    // Everything under `root` that was active in the hierarchy is now inactive.
    std::vector<Ref<GameObject>> order;
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
        // The root is exempt because its own flag may already be off. A child whose own flag is
        // off was inactive before this change, so it and its subtree get no onDisable.
        if (&o != &root && !o.active_) return;
        order.emplace_back(&o);
        for (auto& c : o.children_) collect(*c);
    };
    collect(root);
    for (auto& ref : order) {
        GameObject* o = ref.get();
        if (!o) continue;
        // Routines end before the onDisable hooks run and are not taken up again when the object
        // is shown later.
        endRoutinesOf(*o);
        std::vector<Ref<Component>> comps;
        for (auto& c : o->components_) comps.emplace_back(c.get());
        for (auto& cref : comps)
            if (Component* c = cref.get(); c && c->enabled_ && c->awoken_)
                deliverHook(*c, "onDisable", [&] { c->onDisable(); });
    }
}

void World::componentEnabledChanged(Component& c, bool nowEnabled) {
    if (nowEnabled) startsPending_ = true;
    // A component that has not woken or is hidden gets no hook now; awakeTree delivers onEnable
    // when its object becomes active.
    if (!c.awoken_ || !c.owner_->activeInHierarchy()) return;
    if (nowEnabled)
        deliverHook(c, "onEnable", [&] { c.onEnable(); });
    else
        deliverHook(c, "onDisable", [&] { c.onDisable(); });
}

void World::componentAttached(Component& c) {
    // A component added to a live, active object wakes at once; components built by a template
    // wake when the copy is complete (instantiate calls awakeTree).
    if (building_ > 0 || !c.owner_->activeInHierarchy() || c.owner_->destroyPending_) return;
    // The flag is set before the hook runs, so an awakeTree triggered from inside awake does not
    // wake this component a second time.
    c.awoken_ = true;
    startsPending_ = true;
    Ref<Component> ref(&c);
    deliverHook(c, "awake", [&] { c.awake(); });
    if (Component* live = ref.get(); live && live->enabled_)
        deliverHook(*live, "onEnable", [&] { live->onEnable(); });
}

GameObject& World::instantiate(const Template& t, GameObject* parent) {
    t.root();  // a template not read yet loads now: a broken one throws before anything is made
    // While this count is above zero, componentAttached returns early, so no awake runs on a copy
    // whose fields and children are incomplete.
    ++building_;
    GameObject& copy = t.build(*this, parent);
    --building_;
    if (copy.activeInHierarchy()) awakeTree(copy);
    return copy;
}

GameObject& World::instantiateAt(const Template& t, Vec3 worldPosition) {
    t.root();
    ++building_;
    GameObject& copy = t.build(*this, nullptr);
    --building_;
    // The copy has no parent, so its local position is its world position in pixels: at 76.8
    // pixels to a unit, x = 2 becomes 153.6. This must come before awakeTree so that awake hooks
    // see the final place. The template's rotation is dropped, its scale is kept.
    copy.transform().localPosition = worldPosition * kPixelsPerUnit;
    copy.transform().localEuler = {};
    if (copy.activeInHierarchy()) awakeTree(copy);
    return copy;
}

// Visits parents before children, including hidden objects and those waiting to be destroyed;
// callers filter for themselves. The loops use indexes because a visit may add objects, which can
// move the list's storage and would break iterators.
void World::forEachObject(const std::function<void(GameObject&)>& visit) const {
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        visit(o);
        for (size_t i = 0; i < o.children_.size(); ++i) walk(*o.children_[i]);
    };
    for (size_t i = 0; i < roots_.size(); ++i) walk(*roots_[i]);
}

namespace {
// `nth` counts from 1 in tree order, parents before children. With nth = 2 and three matches,
// `seen` reaches 2 at the second match, which is kept, and the third is skipped because `found` is
// set. An nth of 0 finds nothing, since `seen` is already 1 at the first match.
GameObject* findNth(const World& w, int nth, bool activeOnly,
                    const std::function<bool(const GameObject&)>& match) {
    GameObject* found = nullptr;
    int seen = 0;
    w.forEachObject([&](GameObject& o) {
        if (found || o.destroyPending() || (activeOnly && !o.activeInHierarchy()) || !match(o))
            return;
        if (++seen == nth) found = &o;
    });
    return found;
}
}  // namespace

GameObject* World::findByName(std::string_view name, int nth, bool activeOnly) const {
    return findNth(*this, nth, activeOnly, [&](const GameObject& o) { return o.name() == name; });
}

GameObject* World::findByTag(std::string_view tag, int nth, bool activeOnly) const {
    return findNth(*this, nth, activeOnly, [&](const GameObject& o) { return o.tag() == tag; });
}

// The whole subtree is marked at once, so searches and updates skip it from now on, but only the
// top object is queued because freeing it frees the rest. A second call for the same object does
// nothing.
void World::scheduleDestroy(GameObject& o) {
    if (o.destroyPending_) return;
    std::function<void(GameObject&)> mark = [&](GameObject& x) {
        x.destroyPending_ = true;
        for (auto& c : x.children_) mark(*c);
    };
    mark(o);
    destroyQueue_.emplace_back(&o);
}

// Works from the leaves up, so a parent's onDestroy runs after those of its children. Nothing is
// freed here; the caller erases the object afterwards, so the systems can still read it in
// objectRemoved. A component that never woke gets neither hook.
void World::removeObject(GameObject& o) {
    for (auto& c : o.children_) removeObject(*c);
    endRoutinesOf(o);
    const bool active = o.activeInHierarchy();
    for (auto& c : o.components_) {
        if (active && c->enabled_ && c->awoken_) deliverHook(*c, "onDisable", [&] { c->onDisable(); });
        if (c->awoken_) deliverHook(*c, "onDestroy", [&] { c->onDestroy(); });
    }
    for (auto& s : systems_) s->objectRemoved(*this, o);
}

void World::removeDestroyed() {
    // Destruction may queue more destruction (onDestroy hooks): drain until empty.
    while (!destroyQueue_.empty()) {
        std::vector<Ref<GameObject>> queue;
        // Hooks may add to destroyQueue_ while this batch is processed, so the loop walks a
        // swapped-out copy and the outer loop picks up the additions.
        queue.swap(destroyQueue_);
        for (auto& ref : queue) {
            GameObject* o = ref.get();
            // If a child was queued in the same batch after its parent, it is already freed and
            // its handle is empty.
            if (!o) continue;
            removeObject(*o);
            auto& list = o->parent_ ? o->parent_->children_ : roots_;
            auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == o; });
            if (it != list.end()) list.erase(it);  // frees the subtree; handles go empty
        }
    }
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                  [](const DelayedCall& d) { return !d.target.get(); }),
                   delayed_.end());
}

void World::clear() {
    for (auto& r : roots_) scheduleDestroy(*r);
    removeDestroyed();
}

// ---------------------------------------------------------------- routines

void WaitSeconds::await_suspend(Routine::Handle h) const {
    World& w = World::current();
    // At least one frame always passes: a wait that comes to 0 frames, begun in frame 100, resumes
    // in frame 101.
    h.promise().resumeFrame = w.frame() + std::max<int64_t>(1, framesFor(seconds));
}

// The routine runs at once, inside this call, up to its first wait. release() hands over the
// coroutine handle, so a refused routine must be destroyed here.
void World::startRoutine(GameObject& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return;
    // A routine cannot start on a hidden or dying object.
    if (!owner.activeInHierarchy() || owner.destroyPending_) {
        h.destroy();
        return;
    }
    auto state = std::make_unique<RoutineState>();
    state->owner = Ref<GameObject>(&owner);
    state->handle = h;
    RoutineState& ref = *state;
    routines_.push_back(std::move(state));
    resume(ref);
}

void World::resume(RoutineState& r) {
    r.running = true;
    r.handle.resume();
    r.running = false;
    auto& promise = r.handle.promise();
    // An exception from the coroutine body is stored in its promise and surfaces here. A
    // MissingReference is reported and ends this routine alone.
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const MissingReference& e) {
            reportMissing("routine", e.what());
        }
        r.ended = true;
    }
    if (r.handle.done()) r.ended = true;
    // The number is renewed after each step, so routines due in the same frame resume in the order
    // in which they last went to wait, not the order in which they were started.
    r.sequence = ++sequence_;
}

// Only marks them, because a routine may be ending itself by hiding its own owner, and its
// coroutine frame must outlive that step.
void World::endRoutinesOf(const GameObject& owner) {
    for (auto& r : routines_)
        if (r->owner.get() == &owner) r->ended = true;
}

size_t World::runningRoutines() const {
    return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                             [](auto& r) { return !r->ended; }));
}

void World::invoke(Component& target, std::string method, double seconds) {
    // The name comes from the game's code, so a misspelling is a mistake to catch at once, not a
    // missing scene reference to shrug off when the call comes due.
    if (!target.info_->methods.count(method)) {
        nameError("a delayed call to " + target.info_->name + "." + method +
                  ", which nothing registers (on " + target.owner_->path() + ")");
        return;
    }
    // The due frame is at least the next one, so a method that schedules itself again cannot run
    // twice in the same pass.
    delayed_.push_back({Ref<Component>(&target), std::move(method),
                        frame_ + std::max<int64_t>(1, framesFor(seconds)), ++sequence_});
}

void World::runDueCalls() {
    // Delayed calls first, in the order they were scheduled.
    std::vector<DelayedCall> due;
    // Calls that are not yet due move to the front and stay. The due ones are taken out of
    // delayed_ before any of them runs, because a called method may invoke another and grow that
    // vector.
    auto split = std::stable_partition(delayed_.begin(), delayed_.end(),
                                       [&](const DelayedCall& d) { return d.dueFrame > frame_; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(delayed_.end()));
    delayed_.erase(split, delayed_.end());
    std::sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.sequence < b.sequence; });
    for (auto& d : due) {
        Component* c = d.target.get();
        if (!c || c->owner_->destroyPending_) continue;
        auto it = c->info_->methods.find(d.method);
        if (it == c->info_->methods.end()) {
            reportMissing("delayed call", c->owner_->path() + " has no method " + d.method);
            continue;
        }
        deliver(d.method, [&] { it->second(*c); });
    }

    // Then routine resumptions, in the order they were scheduled.
    std::vector<RoutineState*> ready;
    for (auto& r : routines_)
        if (!r->ended && r->handle.promise().resumeFrame <= frame_) ready.push_back(r.get());
    std::sort(ready.begin(), ready.end(), [](auto* a, auto* b) { return a->sequence < b->sequence; });
    for (RoutineState* r : ready) {
        if (r->ended) continue;  // ended by an earlier step of this frame
        GameObject* owner = r->owner.get();
        if (!owner || owner->destroyPending_ || !owner->activeInHierarchy()) {
            r->ended = true;
            continue;
        }
        resume(*r);
    }
}

// ---------------------------------------------------------------- the frame

void World::walkLive(const std::function<void(GameObject&)>& visit) {
    // Stopping at the first hidden or dying object skips its subtree, so a visited object is
    // active in the hierarchy without a climb through its parents.
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (!o.active_ || o.destroyPending_) return;
        visit(o);
        for (size_t i = 0; i < o.children_.size(); ++i) walk(*o.children_[i]);
    };
    for (size_t i = 0; i < roots_.size(); ++i) walk(*roots_[i]);
}

void World::startAndUpdate() {
    // Starts, until no new component became eligible (a start may build a whole screen). Only
    // waking, enabling or showing makes a component eligible, so most frames look for none.
    std::vector<Ref<Component>> batch;
    // Each pass starts what the previous one made eligible, and only an empty pass clears the
    // flag, so a single new component costs two passes. The limit of 16 stops a chain of starts
    // that keeps creating components from blocking the frame; the flag stays set and the next
    // frame goes on.
    for (int pass = 0; pass < 16 && startsPending_; ++pass) {
        batch.clear();
        walkLive([&](GameObject& o) {
            for (auto& c : o.components_)
                if (!c->started_ && c->enabled_ && c->awoken_) batch.emplace_back(c.get());
        });
        if (batch.empty()) {
            startsPending_ = false;
            break;
        }
        for (auto& ref : batch) {
            Component* c = ref.get();
            if (!c || c->started_ || !c->enabled_ || !c->owner_->activeInHierarchy() ||
                c->owner_->destroyPending_)
                continue;
            c->started_ = true;
            deliverHook(*c, "start", [&] { c->start(); });
        }
    }
    batch.clear();
    // Collected after the starts, so a component started in this frame also gets its first update
    // in it. Components that appear during the updates wait for the next frame.
    walkLive([&](GameObject& o) {
        for (auto& c : o.components_)
            if (c->info_->hasUpdate && c->started_ && c->enabled_) batch.emplace_back(c.get());
    });
    for (auto& ref : batch) {
        Component* c = ref.get();
        if (!c || !c->enabled_ || c->owner_->destroyPending_ || !c->owner_->activeInHierarchy())
            continue;
        deliverHook(*c, "update", [&] { c->update(); });
    }
}

// The order matters: contacts and pointer input come before updates, so game code reacts to them
// in the same frame, and destroyed objects are removed before drawing, so they are not drawn. The
// measured time includes the drawing.
void World::step() {
    const auto started =
        frameTimed ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    ++frame_;
    keys_.beginFrame();
    for (auto& s : systems_) s->contacts(*this);
    for (auto& s : systems_) s->pointer(*this);
    startAndUpdate();
    runDueCalls();
    for (auto& s : systems_) s->animate(*this);
    removeDestroyed();
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](auto& r) {
                                       // A routine still on the call stack is kept even if it has
                                       // ended, since destroying a coroutine that is executing is
                                       // undefined; a later frame removes it.
                                       if (!r->ended || r->running) return false;
                                       r->handle.destroy();
                                       return true;
                                   }),
                    routines_.end());
    draw();
    if (frameTimed) frameTimed(std::chrono::steady_clock::now() - started);
}

void World::draw() {
    for (auto& s : systems_) s->draw(*this);
}

// Runs the frames back to back without waiting for real time to pass.
void World::runFor(double seconds) {
    const int64_t frames = framesFor(seconds);
    for (int64_t i = 0; i < frames; ++i) step();
}

}  // namespace tb
