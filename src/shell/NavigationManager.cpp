#include "shell/NavigationManager.h"

namespace shell {

tb::Ref<NavigationManager> NavigationManager::_instance;

void NavigationManager::fields(tb::Fields& f) {
    f("launchScene", launchScene, kGameSceneNames);
    f("mainMenu", mainMenu);
    f("Selection", Selection);
    f("level", level);
    f("parentsCorner", parentsCorner);
}

NavigationManager& NavigationManager::instance() { return tb::classInstance(_instance); }

void NavigationManager::awake() {
    // Every navigator object says so when it is made, duplicates included.
    tb::log::info("Awake Called");
    world().display().requestScreenMode(1024, 768, true);
    NavigationManager* registered = _instance.get();
    if (!registered) {
        _instance = tb::Ref<NavigationManager>(this);
        gameObject().markPersistent();
    } else if (registered != this) {
        gameObject().destroy();
    }
}

void NavigationManager::start() {
    if (_instance.get() != this) return;
    world().display().requestScreenMode(1024, 768, true);
    world().display().setSleepTimeout(-1);
    runningScene.reset();
    navigationStack.clear();
    SetGameScene(launchScene);
}

void NavigationManager::update() {
    OnBackKeyPressed();
    if (waitingFor_ && templateFor(*waitingFor_)->arrived()) SetGameScene(*waitingFor_);
    if (!preparing) return;
    const GameScene scene = *preparing;
    preparing.reset();
    // Read and checked now, while the child still looks at the screen that asked: a broken file
    // stops the game with its message here, as it would when the screen is shown. Where its
    // files are still on their way (the web page), they are asked for before any others.
    if (tb::TemplateRef screen = templateFor(scene)) {
        if (screen->arrived())
            screen->root();
        else
            screen->askFirst();
    }
}

void NavigationManager::PrepareGameScene(GameScene scene) {
    preparing = scene;
}

tb::TemplateRef NavigationManager::templateFor(GameScene scene) const {
    if (scene == GameScene::MAINMENU) return mainMenu;
    if (scene == GameScene::SELECTION) return Selection;
    if (scene == GameScene::PARENTS) return parentsCorner;
    if (!isLevel(scene)) return nullptr;
    const size_t index = static_cast<size_t>(static_cast<int>(scene) - static_cast<int>(GameScene::LEVEL0));
    return index < level.size() ? level[index] : nullptr;
}

void NavigationManager::SetGameScene(GameScene scene) {
    waitingFor_.reset();
    tb::TemplateRef screen = templateFor(scene);
    if (screen && !screen->arrived()) {
        // The running screen plays on meanwhile; a back press or another request replaces this one.
        screen->askFirst();
        waitingFor_ = scene;
        tb::Trace::global().event("screen-waits", gameSceneName(scene));
        return;
    }
    // The old screen is removed at the end of the frame, so whoever asked for the change finishes
    // its current step on it.
    if (tb::GameObject* old = runningScene.get()) {
        old->destroy();
        // Its sounds go with it, unless they are still sounding.
        world().audio().forgetIdleClips();
    }
    if (!screen) throw tb::MissingReference(std::string("no template for ") + std::string(gameSceneName(scene)));
    runningScene = tb::Ref<tb::GameObject>(&GetGameSceneInstance(screen));
    navigationStack.push_back(scene);
    tb::Trace::global().event("screen", gameSceneName(scene));
    runningScene->setActive(true);
}

void NavigationManager::ReplaceScene(GameScene scene) { SetGameScene(scene); }

void NavigationManager::ReplaceSceneWithClear(GameScene scene) {
    navigationStack.clear();
    SetGameScene(scene);
}

tb::GameObject& NavigationManager::GetGameSceneInstance(tb::TemplateRef screenTemplate) {
    if (!screenTemplate) throw tb::MissingReference("no screen template");
    tb::GameObject& copy = world().instantiate(*screenTemplate, nullptr);
    copy.setName(screenTemplate->name());
    if (auto* canvas = copy.findComponent<tb::Canvas>()) canvas->cameraSet = true;
    return copy;
}

void NavigationManager::OnBackKeyPressed() {
    if (!world().keys().backKeyDown() || navigationStack.empty()) return;
    const GameScene top = navigationStack.back();
    // The parents' corner is reached from the main menu and leads back to it.
    if (top == GameScene::SELECTION || top == GameScene::PARENTS)
        SetGameScene(GameScene::MAINMENU);
    else if (isLevel(top))
        SetGameScene(GameScene::SELECTION);
    // On the main menu the back key does nothing: the game has no quit action.
}

}  // namespace shell
