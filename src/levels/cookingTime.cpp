/*
 * Runs the cake level as a chain of button presses around one timed bake. The closedoor and
 * opendoor effects swap door items 0 and 1; opendoor also blocks item 0's button and enables the
 * power button, whose press starts wait(). When that routine ends, the door button works again,
 * the baking tray is enabled as a tool and the decoration scene appears, where a choice runs
 * decorate() and so the completion routine.
 */
#include "levels/cookingTime.h"

#include "levels/LevelEntry.h"
#include "levels/cookingTime_rows.h"
#include "shell/SoundManager.h"

namespace levels {

using namespace kit;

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

// Button3 arrives as which = 2 and shows cake item 2. Every further pick starts one more
// completion routine.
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

// Inside this method tb::wait must stay qualified, because a plain wait would name the method
// itself.
tb::Routine cookingTime::wait() {
    co_await tb::wait(5);
    pointer->setActive(true);
    enableButton(item(door, 0));
    enableTool(*bakingtray);
    // Switches off the animator that powerButton enabled on the same tray.
    enableAnimator(bakingtray, false);
    decorScene->setActive(true);
}

namespace {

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
    // The lambda copies i, since the loop variable is gone by the time a button is pressed: i = 0
    // makes "Button1" call decorate(0).
    for (size_t i = 0; i < kDecorations; ++i)
        buttons.push_back(
            {"Button" + std::to_string(i + 1), [i](cookingTime& l) { l.decorate(i); }});

    registerLevel<cookingTime>({
        .scene = shell::GameScene::LEVEL0,
        .buttons = std::move(buttons),
        .rows = cakeRows(),
        .toolSteps = cakeToolSteps(),
        .methods = [](auto& m) { m.routine("wait", &cookingTime::wait); },
        .contract = checkCookingTime,
    });
}

}  // namespace levels
