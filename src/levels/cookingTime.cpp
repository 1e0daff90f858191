#include "levels/cookingTime.h"

#include "levels/LevelEntry.h"
#include "levels/cookingTime_rows.h"
#include "shell/SoundManager.h"

void cookingTime::fields(tb::Fields& f) {
    f("charater", charater);
    f("ovenlight", ovenlight);
    f("door", door);
    f("cake", cake);
    f("material", material);
    f("powerbtn", powerbtn);
    f("pointer", pointer);
    f("pointer1", pointer1);
    f("mixture", mixture);
    f("oventray", oventray);
    f("bakingtray", bakingtray);
    f("decorScene", decorScene);
    f("done", done);
}

void cookingTime::unlock() {
    enableAnimator(item(material, 0));
    enableAnimator(item(material, 1));
}

void cookingTime::decorate(size_t which) {
    tb::GameObject& chosen = item(cake, which);
    chosen.setActive(true);
    // Both cakes stay shown, as the rules say; the one chosen last is the one the child sees.
    chosen.setAsLastSibling();
    decorScene->child(0).setActive(false);
    decorScene->child(1).setActive(false);
    shell::SoundManager::instance().PlaydoneSound();
    startRoutine(complete());
}

tb::Routine cookingTime::wait() {
    co_await tb::wait(5);
    pointer->setActive(true);
    enableButton(item(door, 0));
    enableTool(*bakingtray);
    enableAnimator(bakingtray, false);
    decorScene->setActive(true);
}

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

// The decoration buttons "Button1".."Button3" bring cake items 0..2.
constexpr size_t kDecorations = 3;

}  // namespace

void registerCookingTime() {
    std::vector<ButtonRow<cookingTime>> buttons = {
        {"powerButton",
         [](cookingTime& l) {
             enableAnimator(l.powerbtn);
             enableAnimator(l.bakingtray);
             l.pointer1->setActive(false);
             item(l.ovenlight, 1).setActive(true);
             l.startRoutine(l.wait());
         }},
        {"closedoor",
         [](cookingTime& l) {
             item(l.door, 0).setActive(false);
             item(l.door, 1).setActive(true);
             l.pointer->setActive(false);
             l.mixture->setActive(false);
             l.oventray->setActive(true);
         }},
        {"opendoor",
         [](cookingTime& l) {
             item(l.door, 0).setActive(true);
             item(l.door, 1).setActive(false);
             // The door cannot be worked again while the cake bakes; the bake itself lets it go.
             enableButton(item(l.door, 0), false);
             enableButton(l.powerbtn);
         }},
    };
    for (size_t i = 0; i < kDecorations; ++i)
        buttons.push_back(
            {"Button" + std::to_string(i + 1), [i](cookingTime& l) { l.decorate(i); }});

    registerLevel<cookingTime>({
        .scene = shell::GameScene::LEVEL0,
        .buttons = std::move(buttons),
        .rows = cakeRows(),
        .toolSteps = cakeToolSteps(),
        .methods = [](auto& m) { m.routine("wait", &cookingTime::wait); },
        .contract =
            [](const cookingTime& level, ScreenContract& expect) {
                checkKitchen(level, expect);
                checkToolStarts(expect);
            },
    });
}
