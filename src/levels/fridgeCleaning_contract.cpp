// What the fridge's script expects of its scene beyond the frame, its buttons and its rows: the
// doors and the hints, the fourteen spots and the sponge's way to them, the garbage and its bin
// markers, the food and its places, the letters, and a free middle of the open fridge to shut it.
#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <string>

#include "levels/fridgeCleaning.h"
#include "levels/fridgeCleaning_rows.h"
#include "toolkit/ContractGeometry.h"
#include "toolkit/RowContract.h"
#include "toolkit/ScreenContract.h"

namespace levels {

using namespace kit;

namespace {

void checkDoors(const fridgeCleaning& level, ScreenContract& expect) {
    if (tb::GameObject* door = expect.object("closedoor", level.closedoor)) {
        expect.namedAs("closedoor", *door, "closedoor");
        expect.startsActive(*door, "closedoor");
        expect.startsDisabled(*door, "Button", "closedoor");
    }
    if (tb::GameObject* door = expect.object("opendoor", level.opendoor)) {
        expect.namedAs("opendoor", *door, "opendoor");
        expect.startsInactive(*door, "opendoor");
        expect.startsDisabled(*door, "Button", "opendoor");
    }
    expect.inactiveAtStart("pointer", level.pointer);
    expect.inactiveAtStart("pointer1", level.pointer1);
    if (tb::GameObject* bin = expect.inactiveAtStart("dustbin", level.dustbin)) {
        // Shown with the open fridge; a bin the field does not bring would never take garbage.
        for (const tb::GameObject* target : expect.allNamed("dustbin"))
            if (!within(*target, *bin))
                expect.fail("dustbin (" + expect.where(*target) +
                            ") is not the field \"dustbin\" (" + expect.where(*bin) +
                            ") nor inside it, so it never shows");
    }
}

void checkSpots(const fridgeCleaning& level, ScreenContract& expect) {
    tb::GameObject* spots = expect.object("dirt", level.dirt);
    if (!spots) return;
    expect.startsInactive(*spots, "dirt");
    if (spots->tag() == kDirtTag)
        expect.fail("dirt (" + expect.where(*spots) +
                    ") must not be tagged \"dirt\": only its fourteen spots are");
    if (spots->childCount() < kDirtSpots)
        expect.fail("dirt (" + expect.where(*spots) + ") has " +
                    std::to_string(spots->childCount()) + " children, needs " +
                    std::to_string(kDirtSpots) + " spots");
    std::set<const tb::GameObject*> fourteen;
    for (size_t i = 0; i < kDirtSpots && i < spots->childCount(); ++i) {
        const tb::GameObject& spot = spots->child(i);
        fourteen.insert(&spot);
        const std::string what = "dirt child " + std::to_string(i);
        if (spot.tag() != kDirtTag)
            expect.fail(what + " (" + expect.where(spot) + ") must be tagged \"dirt\"");
        expect.startsActive(spot, what);
        if (spot.childCount() > 0) expect.startsInactive(spot.child(0), what + "'s foam");
    }
    for (const tb::GameObject* o : expect.allTagged(kDirtTag))
        if (!fourteen.count(o) && o != spots)
            expect.fail(expect.where(*o) +
                        " is tagged \"dirt\" but is none of the fourteen spots of dirt");
    // The dog's sponge row counts any object named "dirt" the sponge touches.
    for (const tb::GameObject* o : expect.allNamed("dirt"))
        if (hasCollider(*o))
            expect.fail(expect.where(*o) +
                        " is named \"dirt\" and has a collider: the sponge row for objects of that "
                        "name would count its wipes too");
}

// The sponge comes out when every spot is foamed and is dragged straight to each spot in turn:
// resting on a spot, or passing over another on the way, would wipe that one too early.
void checkSpongeWay(const tb::GameObject& sponge, const tb::GameObject& spots,
                    ScreenContract& expect) {
    const auto self = colliderBox(sponge);
    if (!self) return;
    std::vector<std::pair<const tb::GameObject*, Box>> boxes;
    for (size_t i = 0; i < kDirtSpots && i < spots.childCount(); ++i)
        if (auto b = colliderBox(spots.child(i))) boxes.emplace_back(&spots.child(i), *b);
    bool resting = false;
    for (const auto& [spot, box] : boxes) {
        if (!self->overlaps(box)) continue;
        expect.fail("sponge (" + expect.where(sponge) + ") rests on " + expect.where(*spot));
        resting = true;
    }
    if (resting) return;  // every way starts on a spot then; the one report says it all
    for (const auto& [spot, box] : boxes)
        for (const auto& [other, otherBox] : boxes)
            if (other != spot && sweepTouches(self->centre, box.centre, self->half, otherBox))
                expect.fail("the sponge's straight way to " + expect.where(*spot) + " crosses " +
                            expect.where(*other));
}

void checkCleaningTools(const fridgeCleaning& level, ScreenContract& expect) {
    if (tb::GameObject* s = expect.object("sponge", level.sponge)) {
        expect.namedAs("sponge", *s, "sponge");
        expect.startsInactive(*s, "sponge");
        if (tb::GameObject* shine = expect.child(*s, 0, "sponge")) {
            expect.startsDisabled(*shine, "Animator", "sponge child 0");
            // A tool named "sponge" whose child 0 shows is handed over at every drag end when
            // its obj names a tool; left unset, the hand-over stops and the sponge stays usable.
            const auto* tool = s->findComponent<ApplicatorListener>();
            if (shine->activeSelf() && tool && tool->obj)
                expect.fail("sponge (" + expect.where(*s) +
                            "): its obj must stay unset while its child 0 shows, or the sponge "
                            "locks itself after its first drag");
        }
        if (tb::GameObject* spots = level.dirt.get()) checkSpongeWay(*s, *spots, expect);
    }
    if (tb::GameObject* bar = expect.object("soap", level.soap)) {
        expect.namedAs("soap", *bar, "soup");
        if (tb::GameObject* bubbles = expect.child(*bar, 0, "soap"))
            expect.startsDisabled(*bubbles, "Animator", "soap child 0");
    }
}

void checkGarbage(ScreenContract& expect) {
    const auto tools = toolsTagged(expect, kGarbageTag);
    if (tools.size() != kGarbage)
        expect.fail("the screen has " + std::to_string(tools.size()) +
                    " tools tagged \"garbage\", needs " + std::to_string(kGarbage));
    if (tools.empty() || !tools.front()->obj1) return;
    const tb::GameObject& markers = *tools.front()->obj1;
    std::set<const tb::GameObject*> used;
    for (const ApplicatorListener* t : tools) {
        const std::string name = "tool " + t->gameObject().name();
        if (t->obj1 && t->obj1.get() != &markers)
            expect.fail(name + ": its obj1 (" + expect.where(*t->obj1) +
                        ") is not the bin markers the garbage shares (" + expect.where(markers) +
                        ")");
        const tb::GameObject* mine = t->obj.get();
        if (!mine) continue;
        bool marker = false;
        for (size_t i = 0; i < kGarbage && i < markers.childCount(); ++i)
            marker = marker || &markers.child(i) == mine;
        if (!marker)
            expect.fail(name + ": its obj (" + expect.where(*mine) +
                        ") is not one of the first eight children of " + expect.where(markers));
        else if (!used.insert(mine).second)
            expect.fail(name + ": its obj (" + expect.where(*mine) +
                        ") is another garbage's bin marker too");
        else
            expect.startsInactive(*mine, "bin marker");
    }
    if (const tb::GameObject* star = tools.front()->obj3.get())
        expect.startsInactive(*star, "the full bin's obj3");
}

void checkFood(const fridgeCleaning& level, ScreenContract& expect) {
    expect.inactiveAtStart("fruitScene", level.fruitScene);
    expect.object("tray", level.tray);
    if (tb::GameObject* foods = expect.object("material", level.material)) {
        if (foods->childCount() < kFoodTools)
            expect.fail("material (" + expect.where(*foods) + ") has " +
                        std::to_string(foods->childCount()) + " children, needs " +
                        std::to_string(kFoodTools) + " food tools");
        std::set<std::string> seen;
        for (size_t i = 0; i < kFoodTools && i < foods->childCount(); ++i) {
            const tb::GameObject& food = foods->child(i);
            const std::string what = "material child " + std::to_string(i);
            const bool known = std::any_of(kFoods.begin(), kFoods.end(), [&](const FoodPlace& f) {
                return food.name() == f.food;
            });
            if (!known || !isTool(food))
                expect.fail(what + " (" + expect.where(food) +
                            ") is no food tool, so the food stage never ends");
            else if (!seen.insert(food.name()).second)
                expect.fail(what + " (" + expect.where(food) + ") is a second \"" + food.name() +
                            "\"");
            expect.startsActive(food, what);
        }
    }
    for (const FoodPlace& f : kFoods)
        for (const tb::GameObject* place : expect.allNamed(f.place))
            expect.startsDisabled(*place, "Image", f.place);
}

void checkLetters(const fridgeCleaning& level, ScreenContract& expect) {
    if (tb::GameObject* stage = expect.inactiveAtStart("AlphabetScene", level.AlphabetScene)) {
        expect.child(*stage, 0, "AlphabetScene");
    }
    expect.objects("Alphabet", level.Alphabet, kLetterButtons.size());
    for (size_t i = 0; i < level.Alphabet.size() && i < kLetterButtons.size(); ++i)
        if (tb::GameObject* letter = level.Alphabet[i].get())
            expect.startsInactive(*letter, "Alphabet item " + std::to_string(i));
    if (tb::GameObject* button = expect.object("donebtn", level.donebtn)) {
        expect.namedAs("donebtn", *button, "donebtn");
        expect.startsInactive(*button, "donebtn");
    }
}

// The fridge is shut with a tap on its middle once the food is in. Whatever is shown then, drawn
// above the open fridge, and takes taps must leave that point free, or the tap lands on it instead.
void checkClosingTap(const fridgeCleaning& level, ScreenContract& expect) {
    const tb::GameObject* door = level.opendoor.get();
    if (!door) return;
    const tb::Vec2 middle = door->canvasCentre();
    // Hidden by then (the spots, the tray with the food, the garbage, the first hint) or not yet
    // shown (the letters stage, the completion panel).
    const std::array<const tb::GameObject*, 5> notThen = {
        level.dirt.get(), level.tray.get(), level.pointer.get(), level.AlphabetScene.get(),
        level.done.get()};
    auto shownThen = [&](const tb::GameObject& o) {
        for (const tb::GameObject* p = &o; p; p = p->parent())
            if (p->tag() == kGarbageTag ||
                std::find(notThen.begin(), notThen.end(), p) != notThen.end())
                return false;
        return true;
    };
    bool above = false;
    std::function<void(const tb::GameObject&)> walk = [&](const tb::GameObject& o) {
        if (&o == door) {
            above = true;
        } else if (above && shownThen(o)) {
            const auto* image = o.findComponent<tb::Image>();
            if (image && image->raycastTarget && rectOf(o).contains(middle))
                expect.fail(expect.where(o) +
                            " covers the middle of opendoor, where the fridge is tapped shut");
        }
        for (auto& c : o.children()) walk(*c);
    };
    walk(expect.screen());
}

}  // namespace

void checkFridgeCleaning(const fridgeCleaning& level, ScreenContract& expect) {
    checkDoors(level, expect);
    checkSpots(level, expect);
    checkCleaningTools(level, expect);
    checkGarbage(expect);
    checkFood(level, expect);
    checkLetters(level, expect);
    checkClosingTap(level, expect);
}

}  // namespace levels
