// What the kitchen's script expects of its scene beyond the frame, its buttons and its rows: the
// bowls' players, the oven's light and door, the three cakes and the decorations waiting hidden,
// the power button and the tin locked until their turn, and the tools' start states.
#include <string>

#include "levels/cookingTime.h"
#include "levels/cookingTime_rows.h"
#include "toolkit/RowContract.h"
#include "toolkit/ScreenContract.h"

namespace levels {

using namespace kit;

namespace {

void checkKitchen(const cookingTime& level, ScreenContract& expect) {
    expect.objects("material", level.material, 2);
    for (size_t i = 0; i < 2 && i < level.material.size(); ++i)
        if (tb::GameObject* m = level.material[i].get())
            expect.startsDisabled(*m, "Animator", "material item " + std::to_string(i));

    expect.objects("ovenlight", level.ovenlight, 2);
    if (level.ovenlight.size() >= 2)
        if (tb::GameObject* light = level.ovenlight[1].get())
            expect.startsInactive(*light, "ovenlight item 1");
    expect.objects("door", level.door, 2);
    if (!level.door.empty())
        if (tb::GameObject* d = level.door[0].get())
            expect.hasComponent(*d, "Button", "door item 0");
    expect.objects("cake", level.cake, 3);
    for (size_t i = 0; i < 3 && i < level.cake.size(); ++i)
        if (tb::GameObject* c = level.cake[i].get())
            expect.startsInactive(*c, "cake item " + std::to_string(i));

    if (tb::GameObject* power = expect.object("powerbtn", level.powerbtn)) {
        // Switched on only once the oven door has been shut on the tin.
        expect.startsDisabled(*power, "Button", power->name());
        expect.startsDisabled(*power, "Animator", power->name());
    }
    expect.object("pointer", level.pointer);
    expect.object("pointer1", level.pointer1);
    expect.object("mixture", level.mixture);
    expect.object("oventray", level.oventray);
    if (tb::GameObject* tray = expect.object("bakingtray", level.bakingtray)) {
        expect.namedAs("bakingtray", *tray, "bakingtray");
        expect.startsDisabled(*tray, "Animator", "bakingtray");
        // The bake makes it draggable; before, the child could pull a raw cake out.
        expect.startsDisabled(*tray, "ApplicatorListener", "bakingtray");
    }
    if (tb::GameObject* stage = expect.inactiveAtStart("decorScene", level.decorScene)) {
        if (stage->childCount() < 2)
            expect.fail("decorScene (" + expect.where(*stage) +
                        ") needs children 0 and 1, which a decoration hides");
    }
}

// What the rows leave to the scene's start states: which tools wait hidden for a row to show
// them, and which pictures wait switched off.
void checkToolStarts(ScreenContract& expect) {
    if (tb::GameObject* spoon = expect.named("spoon"); spoon && spoon->childCount() > 0)
        expect.startsInactive(spoon->child(0), "spoon child 0");
    if (tb::GameObject* sugar = expect.named("sugar"))
        if (const auto* t = sugar->findComponent<ApplicatorListener>(); t && t->obj1)
            if (const tb::GameObject* next = t->obj1.get()) {
                // Only shown by the sugar's row: nothing ever enables it, so it waits enabled.
                expect.startsInactive(*next, "sugar.obj1");
                expect.startsEnabled(*next, "ApplicatorListener", "sugar.obj1");
            }
    if (tb::GameObject* tray = expect.named("tray"))
        expect.startsEnabled(*tray, "ApplicatorListener", "tray");
    if (tb::GameObject* plate = expect.named("cake"))
        expect.startsDisabled(*plate, "Image", "cake");
}

}  // namespace

void checkCookingTime(const cookingTime& level, ScreenContract& expect) {
    checkKitchen(level, expect);
    checkToolStarts(expect);
}

}  // namespace levels
