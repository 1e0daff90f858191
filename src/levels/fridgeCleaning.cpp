#include "levels/fridgeCleaning.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <set>

#include "engine/physics/Physics.h"
#include "levels/LevelEntry.h"
#include "levels/fridgeCleaning_rows.h"
#include "shell/SoundManager.h"
#include "toolkit/RowSteps.h"

namespace {

// The letter buttons, each showing one letter on the closed fridge: button i shows Alphabet item i.
constexpr std::array<const char*, 8> kLetterButtons = {"pbtn", "zbtn", "tbtn", "cbtn",
                                                       "rbtn", "Bbtn", "sbtn", "fbtn"};
constexpr size_t kFoodTools = kFoods.size();

}  // namespace

void fridgeCleaning::fields(tb::Fields& f) {
    f("charater", charater);
    f("Alphabet", Alphabet);
    f("done", done);
    f("dustbin", dustbin);
    f("closedoor", closedoor);
    f("opendoor", opendoor);
    f("pointer", pointer);
    f("pointer1", pointer1);
    f("tray", tray);
    f("dirt", dirt);
    f("sponge", sponge);
    f("soap", soap);
    f("fruitScene", fruitScene);
    f("AlphabetScene", AlphabetScene);
    f("donebtn", donebtn);
    f("material", material);
    f("particle", particle);
}

void fridgeCleaning::unlock() {
    enableButton(closedoor);
    pointer->setActive(true);
}

void fridgeCleaning::onCollisionwithdirt() {
    if (!allGrandchildrenShown(*dirt, kDirtSpots, Lookup::InOrder)) return;
    sponge->setActive(true);
    enableAnimator(soap->child(0));
}

void fridgeCleaning::onCollisionwithSponge() {
    if (!allGrandchildrenHidden(*dirt, kDirtSpots, Lookup::InOrder)) return;
    enableAnimator(sponge->child(0));
    showlevelparticle(particle, {0, 0});
    dirt->setActive(false);
    startRoutine(nextAppear());
}

void fridgeCleaning::onCollisionwithMaterial() {
    if (!allChildrenHidden(*material, kFoodTools, Lookup::InOrder)) return;
    showlevelparticle(particle, {0, 0});
    tray->setActive(false);
    pointer1->setActive(true);
    enableButton(opendoor);
}

tb::Routine fridgeCleaning::alpha() {
    co_await tb::wait(1);
    AlphabetScene->setActive(true);
}

tb::Routine fridgeCleaning::nextAppear() {
    co_await tb::wait(2);
    fruitScene->setActive(true);
}

namespace {

// --------------------------------------------------------------------------- contract helpers

// A rectangle on the canvas, in canvas pixels with y down: where a finger or a collider is.
struct Box {
    tb::Vec2 centre;
    tb::Vec2 half;
    bool contains(tb::Vec2 p) const {
        return std::abs(p.x - centre.x) < half.x && std::abs(p.y - centre.y) < half.y;
    }
    bool overlaps(const Box& o) const {
        return std::abs(centre.x - o.centre.x) < half.x + o.half.x &&
               std::abs(centre.y - o.centre.y) < half.y + o.half.y;
    }
};

Box rectOf(const tb::GameObject& o) {
    const tb::Vec3 s = o.worldScale();
    const tb::Vec2 size = o.transform().size;
    return {o.canvasCentre(), {size.x * std::abs(s.x) / 2, size.y * std::abs(s.y) / 2}};
}

std::optional<Box> colliderOf(const tb::GameObject& o) {
    const tb::Collider2D* c = o.findComponent<tb::BoxCollider2D>();
    if (!c) c = o.findComponent<tb::CircleCollider2D>();
    if (!c) return std::nullopt;
    const tb::Vec2 e = c->worldExtents();
    const tb::Vec3 s = o.worldScale();
    const tb::Vec2 half = c->isCircle() ? tb::Vec2{e.x, e.x} : e;
    const tb::Vec2 at = o.canvasCentre();
    return Box{{at.x + c->offset.x * s.x, at.y - c->offset.y * s.y},
               {half.x * tb::kPixelsPerUnit, half.y * tb::kPixelsPerUnit}};
}

// Whether a box of half size `half` moved in a straight line from `from` to `to` touches `box`.
bool sweepTouches(tb::Vec2 from, tb::Vec2 to, tb::Vec2 half, const Box& box) {
    float enter = 0, leave = 1;
    const float start[2] = {from.x, from.y}, move[2] = {to.x - from.x, to.y - from.y};
    const float lo[2] = {box.centre.x - box.half.x - half.x, box.centre.y - box.half.y - half.y};
    const float hi[2] = {box.centre.x + box.half.x + half.x, box.centre.y + box.half.y + half.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (std::abs(move[axis]) < 1e-6f) {
            if (start[axis] <= lo[axis] || start[axis] >= hi[axis]) return false;
            continue;
        }
        float a = (lo[axis] - start[axis]) / move[axis], b = (hi[axis] - start[axis]) / move[axis];
        if (a > b) std::swap(a, b);
        enter = std::max(enter, a);
        leave = std::min(leave, b);
        if (enter >= leave) return false;
    }
    return true;
}

// --------------------------------------------------------------------------- the contract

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
    const auto self = colliderOf(sponge);
    if (!self) return;
    std::vector<std::pair<const tb::GameObject*, Box>> boxes;
    for (size_t i = 0; i < kDirtSpots && i < spots.childCount(); ++i)
        if (auto b = colliderOf(spots.child(i))) boxes.emplace_back(&spots.child(i), *b);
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
    std::vector<const ApplicatorListener*> tools;
    for (const tb::GameObject* o : expect.allTagged(kGarbageTag))
        if (const auto* t = o->findComponent<ApplicatorListener>()) tools.push_back(t);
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
            if (!known || !food.findComponent<ApplicatorListener>())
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

void checkFridge(const fridgeCleaning& level, ScreenContract& expect) {
    checkDoors(level, expect);
    checkSpots(level, expect);
    checkCleaningTools(level, expect);
    checkGarbage(expect);
    checkFood(level, expect);
    checkLetters(level, expect);
    checkClosingTap(level, expect);
}

std::vector<ButtonRow<fridgeCleaning>> fridgeButtons() {
    std::vector<ButtonRow<fridgeCleaning>> buttons = {
        {"closedoor",
         [](fridgeCleaning& l) {
             l.opendoor->setActive(true);
             l.closedoor->setActive(false);
             l.dustbin->setActive(true);
             l.pointer->setActive(false);
             l.dirt->setActive(true);
         }},
        {"opendoor",
         [](fridgeCleaning& l) {
             l.opendoor->setActive(false);
             l.closedoor->setActive(true);
             // Shut for good: the letters stage plays on the closed door.
             enableButton(l.closedoor, false);
             l.pointer1->setActive(false);
             l.startRoutine(l.alpha());
         }},
    };
    for (size_t i = 0; i < kLetterButtons.size(); ++i)
        buttons.push_back({kLetterButtons[i], [i](fridgeCleaning& l) {
                               item(l.Alphabet, i).setActive(true);
                               l.donebtn->setActive(true);
                           }});
    buttons.push_back({"donebtn", [](fridgeCleaning& l) {
                           l.AlphabetScene->child(0).setActive(false);
                           shell::SoundManager::instance().PlaydoneSound();
                           l.startRoutine(l.complete());
                       }});
    return buttons;
}

}  // namespace

void registerFridgeCleaning() {
    registerLevel<fridgeCleaning>({
        .scene = shell::GameScene::LEVEL2,
        .buttons = fridgeButtons(),
        .rows = fridgeRows(),
        .methods =
            [](auto& m) {
                m.method("onCollisionwithdirt", &fridgeCleaning::onCollisionwithdirt)
                    .method("onCollisionwithSponge", &fridgeCleaning::onCollisionwithSponge)
                    .method("onCollisionwithMaterial", &fridgeCleaning::onCollisionwithMaterial)
                    .routine("alpha", &fridgeCleaning::alpha)
                    .routine("nextAppear", &fridgeCleaning::nextAppear);
            },
        .contract = checkFridge,
    });
}
