#include "menus/SelectionScript.h"

#include "shell/GameScene.h"
#include "shell/NavigationManager.h"
#include "shell/SoundManager.h"
#include "toolkit/RowSteps.h"

namespace menus {

using namespace kit;

void SelectionScript::fields(tb::Fields& f) {
    f("levels", levels);
}

void SelectionScript::start() {
    world().ads().requestFixed();
}

void SelectionScript::update() {
    onSuccess();
}

void SelectionScript::onSuccess() {
    const tb::PrefStore& prefs = world().prefs();
    for (size_t i = 0; i < kCompletionKeys.size(); ++i)
        // Only an exact 1 is a finished level; a mark is never taken away.
        if (prefs.getInt(kCompletionKeys[i]) == 1) item(levels, i).child(1).setActive(true);
}

void SelectionScript::onlevels() {
    const std::string name = world().lastClicked->name();
    for (size_t i = 0; i < kCompletionKeys.size(); ++i) {
        if (name != kCompletionKeys[i]) continue;
        shell::SoundManager::instance().PlaylevelClickSound();
        item(levels, i).child(0).setActive(true);
        startRoutine(open(i));
    }
}

tb::Routine SelectionScript::open(size_t entry) {
    const auto level =
        static_cast<shell::GameScene>(static_cast<int>(shell::GameScene::LEVEL0) + entry);
    shell::NavigationManager::instance().PrepareGameScene(level);
    co_await tb::wait(2);
    shell::NavigationManager::instance().SetGameScene(level);
}

tb::Routine SelectionScript::loadlevel() {
    return open(0);
}
tb::Routine SelectionScript::loadlevel1() {
    return open(1);
}
tb::Routine SelectionScript::loadlevel2() {
    return open(2);
}
tb::Routine SelectionScript::loadlevel3() {
    return open(3);
}
tb::Routine SelectionScript::loadlevel4() {
    return open(4);
}
tb::Routine SelectionScript::loadlevel5() {
    return open(5);
}
tb::Routine SelectionScript::loadlevel6() {
    return open(6);
}
tb::Routine SelectionScript::loadlevel7() {
    return open(7);
}
tb::Routine SelectionScript::loadlevel8() {
    return open(8);
}

}  // namespace menus
