#pragma once
// The fridge level's script. The frame comes from LevelController; the door, food, dirt and
// letter steps are this level's own.
#include "levels/LevelController.h"
#include "toolkit/Tweens.h"

class fridgeCleaning : public LevelController,
                       public LevelShortcuts,
                       public tb::ClassWide<fridgeCleaning> {
  public:
    fridgeCleaning() : LevelController(GameScene::LEVEL2) {}
    void fields(tb::Fields& f) override;

    std::vector<tb::Ref<tb::GameObject>> Alphabet;
    tb::Ref<tb::GameObject> dustbin;
    tb::Ref<tb::GameObject> closedoor;
    tb::Ref<tb::GameObject> opendoor;
    tb::Ref<tb::GameObject> pointer;
    tb::Ref<tb::GameObject> pointer1;
    tb::Ref<tb::GameObject> tray;
    tb::Ref<tb::GameObject> dirt;
    tb::Ref<tb::GameObject> sponge;
    tb::Ref<tb::GameObject> soap;
    tb::Ref<tb::GameObject> fruitScene;
    tb::Ref<tb::GameObject> AlphabetScene;
    tb::Ref<tb::GameObject> donebtn;
    tb::Ref<tb::GameObject> material;

  protected:
    // The closed fridge becomes tappable and the hint points at it.
    void unlock() override;
};

void registerFridgeCleaning();
