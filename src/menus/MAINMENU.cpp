#include "menus/MAINMENU.h"

#include "menus/ParentalGate.h"
#include "menus/StoreLinks.h"
#include "shell/NavigationManager.h"
#include "toolkit/RowSteps.h"

namespace menus {

using namespace kit;

const CharacterChoice kCharacterChoices[4] = {
    {"John", &shell::SoundManager::PlayJohnSound, -3.8f, {1, 2, 3}, false},
    {"Jennifer", &shell::SoundManager::PlayJenniferSound, -1.5f, {0, 2, 3}, true},
    {"Jenny", &shell::SoundManager::PlayJennySound, 1.8f, {1, 0, 3}, true},
    {"Malica", &shell::SoundManager::PlayMalicaSound, 4.5f, {1, 2, 0}, false},
};

namespace {

// The burst sits just below the middle of the screen, under the chosen figure.
constexpr float kBurstY = -2.5f;

}  // namespace

void MAINMENU::fields(tb::Fields& f) {
    f("character", character);
    f("characterparticle", characterparticle);
    f("parentalGate", parentalGate);
}

void MAINMENU::start() {
    world().ads().requestFixed();
}

void MAINMENU::onFunctionalbtn() {
    const std::string name = world().lastClicked->name();
    for (size_t i = 0; i < 4; ++i)
        if (name == kCharacterChoices[i].name) choose(i);
    if (name == "rateButton") openStorePage(kAppPagePath, kAppPageQuery);
    if (name == "morefunButton") openStorePage(kDeveloperPagePath, kDeveloperPageQuery);
}

void MAINMENU::openStorePage(std::string_view path, std::string_view query) {
    // A page outside the game opens only for a grown-up.
    ParentalGate::towardsLink(gameObject(), parentalGate, storeAddress(path, query));
}

void MAINMENU::onParentsButton() {
    ParentalGate::towardsScreen(gameObject(), parentalGate, shell::GameScene::PARENTS);
}

void MAINMENU::choose(size_t i) {
    const CharacterChoice& row = kCharacterChoices[i];
    (shell::SoundManager::instance().*row.cue)();
    showlevelparticle(characterparticle, {row.burstX, kBurstY});
    tb::GameObject* family = item(character, 0).parent();
    if (!family) throw tb::MissingReference("the characters have no parent to animate them");
    enableAnimator(*family, false);
    for (size_t other : row.disabled) enableButton(item(character, other), false);
    // One change: a copy of the game choosing at the same moment must never see the new key
    // without the others cleared (it would clear the new one in its turn, leaving no one chosen).
    std::vector<std::pair<std::string, int32_t>> choice{{row.name, 1}};
    for (const CharacterChoice& otherRow : kCharacterChoices)
        if (&otherRow != &row) choice.emplace_back(otherRow.name, 0);
    world().prefs().setInts(choice);
    if (row.adRequest) world().ads().requestFixed();
    startRoutine(loadlevel());
}

void MAINMENU::showlevelparticle(tb::TemplateRef part, tb::Vec2 point) {
    burst(world(), part, point);
}

tb::Routine MAINMENU::loadlevel() {
    world().ads().requestFixed();
    shell::NavigationManager::instance().PrepareGameScene(shell::GameScene::SELECTION);
    co_await tb::wait(2);
    shell::NavigationManager::instance().SetGameScene(shell::GameScene::SELECTION);
    // After the change was asked for: the menu is still here until the end of this frame.
    shell::SoundManager::instance().SetBackgroundMusicVolume(0.2f);
}

}  // namespace menus
