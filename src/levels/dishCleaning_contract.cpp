// What the sink's script expects of its scene beyond the frame, its buttons and its rows: the lid
// and the liquid bottle and what they hand over to, the tap and its water, and the five dirty
// plates, each bringing its own sink plate, which the rinses bring forward one after another.
#include <algorithm>
#include <set>
#include <string>

#include "levels/dishCleaning.h"
#include "levels/dishCleaning_rows.h"
#include "toolkit/RowContract.h"
#include "toolkit/ScreenContract.h"

namespace levels {

using namespace kit;

namespace {

// "sinkplate#4 (sinkPlates/sinkplate)": which of the objects sharing a name, as scripts say it.
std::string numbered(const ScreenContract& expect, const tb::GameObject& o) {
    const auto same = expect.allNamed(o.name());
    std::string name = o.name();
    if (same.size() > 1) {
        name += '#';
        name += std::to_string(std::find(same.begin(), same.end(), &o) - same.begin() + 1);
    }
    name += " (";
    name += expect.where(o);
    name += ')';
    return name;
}

// A field that must name one particular object; the rows' own checks report an empty one.
void wired(ScreenContract& expect, const std::string& tool, const char* field,
           const tb::GameObject* is, const tb::GameObject* mustBe, const std::string& why) {
    if (is && mustBe && is != mustBe)
        expect.fail(tool + "'s " + field + " names " + expect.where(*is) + ", not " +
                    expect.where(*mustBe) + ", " + why);
}

// The targets of the lid and the bottle are places, not tools: a tool there would run rows of its
// own when the carried one lands on it.
void checkTarget(ScreenContract& expect, const std::string& name) {
    for (const tb::GameObject* o : expect.allNamed(name)) {
        if (isTool(*o)) continue;  // the carried one, of the same name
        return;
    }
    if (!expect.allNamed(name).empty())
        expect.fail("every object named \"" + name + "\" is a tool; the " + name +
                    " needs a place of that name to go, with no tool on it");
}

void checkLidAndBottle(const dishCleaning& level, ScreenContract& expect) {
    tb::GameObject* lidField = expect.inactiveAtStart("Lid", level.Lid);
    expect.inactiveAtStart("pointer", level.pointer);
    expect.inactiveAtStart("pointer1", level.pointer1);
    checkTarget(expect, "sinkLid");
    checkTarget(expect, "liquid");

    // The lid the child carries is the sinkLid tool the opening shows with Lid.
    const auto lids = toolsNamed(expect, "sinkLid");
    const ApplicatorListener* lid = lids.empty() ? nullptr : lids.front();
    for (const ApplicatorListener* t : lids)
        if (lidField && within(t->gameObject(), *lidField)) lid = t;
    // The opening routine shows Lid; the tool the child carries must come with it.
    if (lid && lidField && !within(lid->gameObject(), *lidField))
        expect.fail("the lid tool (" + expect.where(lid->gameObject()) + ") must be Lid (" +
                    expect.where(*lidField) + ") or inside it, which the opening shows");
    const auto bottles = toolsNamed(expect, "liquid");
    const ApplicatorListener* bottle = bottles.empty() ? nullptr : bottles.front();
    if (lid) {
        wired(expect, "sinkLid", "Hand", lid->Hand.get(), level.pointer.get(),
              "the hint it puts away");
        wired(expect, "sinkLid", "obj1", lid->obj1.get(), bottle ? &bottle->gameObject() : nullptr,
              "the liquid bottle it hands over to");
    }
    if (!bottle) return;
    expect.startsInactive(bottle->gameObject(), "the liquid bottle");
    wired(expect, "liquid", "obj", bottle->obj.get(), level.liquid.get(),
          "the liquid in the sink that its pour shows");
    wired(expect, "liquid", "obj1", bottle->obj1.get(), level.pointer1.get(),
          "the hint at the tap handle");
    wired(expect, "liquid", "obj2", bottle->obj2.get(), level.taphandle.get(),
          "the tap handle it wakes");
}

void checkTap(const dishCleaning& level, ScreenContract& expect) {
    if (tb::GameObject* handle = expect.object("taphandle", level.taphandle)) {
        // The button table compares the clicked object's name: the field must be that button.
        expect.namedAs("taphandle", *handle, "taphandle");
        expect.startsDisabled(*handle, "Animator", "taphandle");
    }
    expect.inactiveAtStart("sinkWater", level.sinkWater);
    // The bottle's row pours onto an object of that name; the script fades the field's.
    if (tb::GameObject* l = expect.object("liquid", level.liquid))
        expect.namedAs("liquid", *l, "liquid");
    expect.inactiveAtStart("dirtyPlates", level.dirtyPlates);
    const tb::ParticleSystem* stream = level.water.get();
    if (!stream) {
        expect.fail("field \"water\" names no particle system");
        return;
    }
    const std::string what = "water (" + expect.where(stream->gameObject()) + ")";
    if (stream->playOnAwake) expect.fail(what + " must not play on awake: the tap starts it");
    if (!stream->loop) expect.fail(what + " must loop: it runs until the last plate is rinsed");
}

// The five plates in the sink: the group's only children, so that children 0..4 are the five
// plates whatever the sponge puts back into it, each waiting hidden and untouchable until its
// turn, and each one's obj the next, so that the rinses bring all five forward in turn.
void checkSinkPlates(ScreenContract& expect, const tb::GameObject& group,
                     const tb::GameObject* first) {
    const auto plates = toolsNamed(expect, "sinkplate");
    if (plates.size() != kPlates)
        expect.fail("the screen has " + std::to_string(plates.size()) +
                    " tools named \"sinkplate\", needs " + std::to_string(kPlates));
    if (group.childCount() != kPlates)
        expect.fail(expect.where(group) + " has " + std::to_string(group.childCount()) +
                    " children; it must hold exactly the " + std::to_string(kPlates) +
                    " sink plates, which the last rinse looks at");
    for (const ApplicatorListener* p : plates) {
        const tb::GameObject& o = p->gameObject();
        const std::string what = numbered(expect, o);
        if (o.parent() != &group)
            expect.fail(what + " must be a child of " + expect.where(group) +
                        ", the group the dirty plates fill");
        expect.startsInactive(o, what);
        if (p->enabled()) expect.fail(what + ": its ApplicatorListener must start disabled");
        if (const auto* c = o.findComponent<tb::Collider2D>(); c && c->enabled())
            expect.fail(what + ": its collider must start disabled");
        wired(expect, what, "obj1", p->obj1.get(), &o, "the plate itself, which its rinse moves");
        wired(expect, what, "obj2", p->obj2.get(), &group, "the group the last rinse looks at");
        for (size_t i : {kScrubbedLook, kRinsedLook})
            if (i < o.childCount())
                expect.startsInactive(o.child(i), what + " child " + std::to_string(i));
    }
    // Following obj from the first plate to wash must meet each of the five once.
    std::set<const tb::GameObject*> met;
    const tb::GameObject* at = first;
    for (size_t n = 0; n < kPlates && at; ++n) {
        const auto* p = at->findComponent<ApplicatorListener>();
        if (!p || at->parent() != &group || !met.insert(at).second) {
            expect.fail("plate " + std::to_string(n + 1) + " to wash is " + numbered(expect, *at) +
                        ": every sink plate's obj must name the next one, so all " +
                        std::to_string(kPlates) + " come forward");
            return;
        }
        at = p->obj.get();
    }
}

void checkDirtyPlates(const dishCleaning& level, ScreenContract& expect) {
    const auto plates = toolsNamed(expect, "dirtyplate");
    if (plates.size() != kPlates)
        expect.fail("the screen has " + std::to_string(plates.size()) +
                    " tools named \"dirtyplate\", needs " + std::to_string(kPlates));
    if (plates.empty()) return;
    const ApplicatorListener& firstPlate = *plates.front();
    const tb::GameObject* group = firstPlate.obj2.get();
    const tb::GameObject* sponge = firstPlate.obj1.get();
    const tb::GameObject* first = firstPlate.obj3.get();
    std::set<const tb::GameObject*> shown;
    for (const ApplicatorListener* t : plates) {
        const std::string plate = numbered(expect, t->gameObject());
        if (level.dirtyPlates && !within(t->gameObject(), *level.dirtyPlates))
            expect.fail(plate + " must be inside dirtyPlates (" + expect.where(*level.dirtyPlates) +
                        "), which the tap brings");
        expect.startsEnabled(t->gameObject(), "ApplicatorListener", plate);
        wired(expect, plate, "obj2", t->obj2.get(), group, "the group the other plates fill");
        wired(expect, plate, "obj1", t->obj1.get(), sponge, "the sponge the other plates bring");
        wired(expect, plate, "obj3", t->obj3.get(), first,
              "the first plate to wash the other plates bring");
        const tb::GameObject* own = t->obj.get();
        if (!own || !group) continue;
        if (own->parent() != group)
            expect.fail(plate + ".obj names " + expect.where(*own) + ", not a plate in " +
                        expect.where(*group));
        else if (!shown.insert(own).second)
            expect.fail(plate + ".obj names " + expect.where(*own) +
                        ", which another dirty plate shows already");
    }
    if (!group) return;
    checkSinkPlates(expect, *group, first);
    const auto sponges = toolsNamed(expect, "dishCleaner");
    if (sponges.empty()) return;
    const ApplicatorListener& s = *sponges.front();
    wired(expect, numbered(expect, firstPlate.gameObject()), "obj1", sponge, &s.gameObject(),
          "the dish sponge it brings");
    expect.startsInactive(s.gameObject(), "dishCleaner");
    wired(expect, "dishCleaner", "obj", s.obj.get(), group,
          "the group of the sink plates, so a scrubbed plate stays one of them");
}

}  // namespace

void checkDishCleaning(const dishCleaning& level, ScreenContract& expect) {
    checkLidAndBottle(level, expect);
    checkTap(level, expect);
    checkDirtyPlates(level, expect);
}

}  // namespace levels
