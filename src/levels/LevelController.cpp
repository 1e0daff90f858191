/*
 * Runs what the level screens have in common: start() launches the timed opening routine, update()
 * refreshes the character figures, and clicks go through onbtn() to the rows of a per-level button
 * table. The values that differ come from kLevels, and an entry's position there also selects its
 * button table. Tables are stored per level rather than per controller, so they are set through
 * the static setButtons().
 */
#include "levels/LevelController.h"

#include <stdexcept>

#include "shell/NavigationManager.h"
#include "shell/SoundManager.h"
#include "toolkit/RowSteps.h"
#include "toolkit/ScreenContract.h"

namespace levels {

using namespace kit;

// The order carries meaning: contactGroup() numbers a level by its position, so moving a row
// renumbers the levels.
const std::array<LevelInfo, 9> kLevels = {{
    {"cookingTime", shell::GameScene::LEVEL0, "cookingfun", HomeCall::SetGameScene, false},
    {"Repairing", shell::GameScene::LEVEL1, "doghouseRepairing", HomeCall::SetGameScene, false},
    {"fridgeCleaning", shell::GameScene::LEVEL2, "fridgeCleaning", HomeCall::ReplaceScene, false},
    {"dinnerTime", shell::GameScene::LEVEL3, "dinnerTime", HomeCall::SetGameScene, false},
    {"plantingTime", shell::GameScene::LEVEL4, "plantingTime", HomeCall::ReplaceScene, false},
    {"RoomCleaning", shell::GameScene::LEVEL5, "roomCleaning", HomeCall::SetGameScene, false},
    {"dogCleaning", shell::GameScene::LEVEL6, "dogFeeding", HomeCall::ReplaceScene, true},
    {"toiletCleaning", shell::GameScene::LEVEL7, "toiletCleaning", HomeCall::ReplaceScene, false},
    {"dishCleaning", shell::GameScene::LEVEL8, "dishesCleanup", HomeCall::SetGameScene, false},
}};

const LevelInfo& levelInfo(shell::GameScene scene) {
    for (const LevelInfo& l : kLevels)
        if (l.scene == scene) return l;
    // A logic_error is not a MissingReference, so World::deliver does not absorb it.
    throw std::logic_error("not a level screen: " + std::string(shell::gameSceneName(scene)));
}

int contactGroup(const LevelInfo& level) {
    // Pointer arithmetic, so `level` must be the element inside kLevels and not a copy. The LEVEL2
    // entry is at offset 2 and gives 3.
    return static_cast<int>(&level - kLevels.data()) + 1;
}

namespace {

std::array<ButtonTable, kLevels.size()>& buttonTables() {
    // Built on the first call, so the tables exist however early a registration asks for them.
    static std::array<ButtonTable, kLevels.size()> tables;
    return tables;
}

}  // namespace

void LevelController::setButtons(shell::GameScene scene, ButtonTable table) {
    // Groups count from 1 and the array from 0, hence the minus 1.
    buttonTables()[static_cast<size_t>(contactGroup(levelInfo(scene)) - 1)] = std::move(table);
}

// Keeps a pointer into kLevels, which contactGroup() relies on later.
LevelController::LevelController(shell::GameScene scene) : info_(&levelInfo(scene)) {}

void LevelController::start() {
    if (info_->adAtStart) world().ads().requestFixed();
    startRoutine(waitforstart());
}

void LevelController::update() {
    Character();
    everyFrame();
}

tb::Routine LevelController::waitforstart() {
    co_await tb::wait(1);
    shell::SoundManager::instance().PlayhelpSound();
    co_await tb::wait(3);
    unlock();
    const double pause = unlockPause();
    // With no pause afterUnlock() is skipped altogether, not just run sooner. With a pause of 2,
    // the help cue comes at 1 s, unlock() at 4 s and afterUnlock() at 6 s.
    if (pause > 0) {
        co_await tb::wait(pause);
        afterUnlock();
    }
}

// When no key is 1, the figures keep the state they had. With John and Jenny both 1, figure 0 is
// shown first, then the pass for Jenny hides it and shows figure 2.
void LevelController::Character() {
    tb::PrefStore& prefs = world().prefs();
    for (size_t i = 0; i < kCharacterKeys.size(); ++i) {
        // Only an exact 1 counts: a hand-edited value shows no figure rather than a wrong one.
        if (prefs.getInt(kCharacterKeys[i]) != 1) continue;
        item(charater, i).setActive(true);
        for (size_t j = 0; j < kCharacterKeys.size(); ++j)
            if (j != i) item(charater, j).setActive(false);
    }
}

tb::Routine LevelController::complete() {
    co_await tb::wait(2);
    done->setActive(true);
}

void LevelController::showlevelparticle(tb::TemplateRef part, tb::Vec2 point) {
    burst(world(), part, point);
}

void LevelController::onbtn() {
    // Copied: a row may change which object counts as clicked last.
    const std::string name = world().lastClicked->name();
    const ButtonTable& table = buttonTables()[static_cast<size_t>(contactGroup(*info_) - 1)];
    // No break after a match, since several rows may share a name.
    for (const LevelButton& row : table)
        if (row.name == name) row.effect(*this);
    if (name == "homeButton") homeStep();
}

// Runs after the table rows, so a row named "homeButton" acts before this click writes the
// completion key.
void LevelController::homeStep() {
    shell::NavigationManager& nav = shell::NavigationManager::instance();
    if (info_->home == HomeCall::ReplaceScene)
        nav.ReplaceScene(shell::GameScene::SELECTION);
    else
        nav.SetGameScene(shell::GameScene::SELECTION);
    world().prefs().setInt(info_->completionKey, 1);
    world().ads().requestChain();
}

void registerLevelFrame() {
    // Names are looked up as strings: checkLevelFrame() expects the home button bound to "onbtn",
    // so a rename must be made in both places.
    tb::Registry::global()
        .addBase<LevelController>("LevelController")
        .method("onbtn", &LevelController::onbtn)
        .method("Character", &LevelController::Character)
        .routine("waitforstart", &LevelController::waitforstart)
        .routine("complete", &LevelController::complete);
}

void checkLevelFrame(const LevelController& level, ScreenContract& expect) {
    expect.objects("charater", level.charater, 4);
    // Bounded by both sizes, so a list of the wrong length is still walked within range. Unset
    // entries are passed over because there is no object to inspect.
    for (size_t i = 0; i < level.charater.size() && i < kCharacterKeys.size(); ++i)
        if (tb::GameObject* figure = level.charater[i].get())
            expect.hasComponent(*figure, "Image", "charater item " + std::to_string(i));
    expect.inactiveAtStart("done", level.done);
    // Made a std::string so that the text is compared, not the addresses. This one level is exempt
    // from the particle check.
    if (std::string(level.info().script) != "cookingTime") expect.templ("particle", level.particle);
    tb::GameObject* home = expect.named("homeButton");
    if (home) expect.boundTo(*home, level.info().script, "onbtn");
}

}  // namespace levels
