#include "levels/cookingTime.h"

#include <iterator>

#include "levels/SceneContract.h"
#include "shell/SoundManager.h"

namespace {

// The decoration buttons, in the order of the cakes they bring.
constexpr const char* kDecorations[] = {"Button1", "Button2", "Button3"};
// Every button of the kitchen besides home; each must reach onbtn or the level stalls there.
constexpr const char* kButtons[] = {"powerButton", "closedoor", "opendoor",
                                    "Button1",     "Button2",   "Button3"};

tb::Component& animatorOf(const tb::Ref<tb::GameObject>& o) {
    tb::Component* player = o->findComponent("Animator");
    if (!player) throw tb::MissingReference(o->path() + " has no Animator");
    return *player;
}

}  // namespace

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
    enableAnimator(&item(material, 0));
    enableAnimator(&item(material, 1));
}

void cookingTime::buttons(const std::string& name) {
    if (name == "powerButton") {
        enableAnimator(powerbtn);
        enableAnimator(bakingtray);
        pointer1->setActive(false);
        item(ovenlight, 1).setActive(true);
        startRoutine(wait());
    }
    if (name == "closedoor") {
        item(door, 0).setActive(false);
        item(door, 1).setActive(true);
        pointer->setActive(false);
        mixture->setActive(false);
        oventray->setActive(true);
    }
    if (name == "opendoor") {
        item(door, 0).setActive(true);
        item(door, 1).setActive(false);
        // The door cannot be worked again while the cake bakes; the bake itself lets it go.
        item(door, 0).getComponent<tb::Button>().setEnabled(false);
        powerbtn->getComponent<tb::Button>().setEnabled(true);
    }
    for (size_t i = 0; i < std::size(kDecorations); ++i)
        if (name == kDecorations[i]) decorate(i);
}

void cookingTime::decorate(size_t which) {
    item(cake, which).setActive(true);
    decorScene->child(0).setActive(false);
    decorScene->child(1).setActive(false);
    SoundManager::instance().PlaydoneSound();
    startRoutine(complete());
}

tb::Routine cookingTime::wait() {
    co_await tb::wait(5);
    pointer->setActive(true);
    item(door, 0).getComponent<tb::Button>().setEnabled(true);
    bakingtray->getComponent<ApplicatorListener>().setEnabled(true);
    animatorOf(bakingtray).setEnabled(false);
    decorScene->setActive(true);
}

namespace {

void checkKitchen(const cookingTime& level, SceneContract& expect) {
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
        if (tray->name() != "bakingtray")
            expect.fail("field \"bakingtray\" names " + screenPath(expect.screen(), *tray) +
                        ", but its rows only match a tool named \"bakingtray\"");
        expect.startsDisabled(*tray, "Animator", "bakingtray");
    }
    if (tb::GameObject* stage = expect.object("decorScene", level.decorScene)) {
        expect.startsInactive(*stage, "decorScene");
        if (stage->childCount() < 2)
            expect.fail("decorScene (" + screenPath(expect.screen(), *stage) +
                        ") needs children 0 and 1, which a decoration hides");
    }
    for (const char* name : kButtons)
        if (tb::GameObject* b = expect.named(name)) expect.boundTo(*b, "cookingTime", "onbtn");
    checkCakeTools(expect);
}

}  // namespace

void registerCookingTime() {
    addLevelScript<cookingTime>(GameScene::LEVEL0).routine("wait", &cookingTime::wait);
    static bool contracted = false;
    if (std::exchange(contracted, true)) return;
    tb::Registry::global().addContract("cookingTime",
                                       [](const tb::Component& c, const auto& report) {
                                           checkLevelFrame(c, report);
                                           SceneContract expect(c, report);
                                           checkKitchen(static_cast<const cookingTime&>(c), expect);
                                       });
}
