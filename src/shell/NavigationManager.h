#pragma once
// The game's entry point and its only screen switch. It lives on an object of the start scene,
// shows the launch screen when it starts, replaces the whole running screen when a screen asks
// for another GameScene, and checks the back key once per frame. Where a screen's pictures and
// sounds are still on their way (the web page fetches them screen by screen), the running screen
// stays until they are here, and the switch happens then.
#include <optional>
#include <vector>

#include "engine/Engine.h"
#include "shell/GameScene.h"

namespace shell {

class NavigationManager : public tb::Component {
public:
    void fields(tb::Fields& f) override;
    void awake() override;
    void start() override;
    void update() override;

    // The registered navigator (found in the scene when none is registered).
    static NavigationManager& instance();

    void SetGameScene(GameScene scene);
    // A screen that will be asked for shortly (a tapped button's, two seconds on): its scene data
    // is read and checked in the next frame, so the frame the screen appears in only copies it.
    void PrepareGameScene(GameScene scene);
    // Exactly SetGameScene.
    void ReplaceScene(GameScene scene);
    // Empties the history, then SetGameScene.
    void ReplaceSceneWithClear(GameScene scene);
    tb::GameObject& GetGameSceneInstance(tb::TemplateRef screenTemplate);
    void OnBackKeyPressed();

    std::vector<GameScene> navigationStack;
    GameScene launchScene = GameScene::MAINMENU;
    tb::TemplateRef mainMenu = nullptr;
    tb::TemplateRef Selection = nullptr;
    std::vector<tb::TemplateRef> level;
    tb::TemplateRef parentsCorner = nullptr;
    tb::Ref<tb::GameObject> runningScene;
    std::optional<GameScene> preparing;

    static tb::Ref<NavigationManager> _instance;

    // The template of a screen; nullptr when the scene data gave none.
    tb::TemplateRef templateFor(GameScene scene) const;

  private:
    // The screen asked for whose assets are still on their way; a later request replaces it.
    std::optional<GameScene> waitingFor_;
};

}  // namespace shell
