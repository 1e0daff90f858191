#pragma once
// The toilet level's script. The frame comes from LevelController; the floor, the flush and the
// cleaning rows are this level's own. No tool calls into it, so it keeps no class-wide instance.
#include "levels/LevelController.h"
#include "toolkit/Tweens.h"

class toiletCleaning : public LevelController, public LevelShortcuts {
  public:
    toiletCleaning() : LevelController(GameScene::LEVEL7) {}
    void fields(tb::Fields& f) override;

    tb::Ref<tb::GameObject> Lock;
    tb::Ref<tb::GameObject> pointer;
    tb::Ref<tb::GameObject> floorScene;
    tb::Ref<tb::GameObject> floordirt;
    tb::Ref<tb::GameObject> floorbtn;
    tb::Ref<tb::GameObject> commodeHandle;
    tb::Ref<tb::GameObject> commodeHandlepopup;
    tb::Ref<tb::GameObject> cleanWater;
    tb::Ref<tb::GameObject> dirtyWater;
    tb::Ref<tb::GameObject> germs;

  protected:
    // The cover lifts and the hint shows where to start.
    void unlock() override;
};

void registerToiletCleaning();
