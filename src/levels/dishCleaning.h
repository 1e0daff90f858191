#pragma once
// The dish level's script. The frame comes from LevelController; its unlock step shows the lid and,
// a second later, the hint. The tap, the liquid and the plates are this level's own.
#include "levels/LevelController.h"
#include "platform/particles/Particles.h"
#include "toolkit/Tweens.h"

class dishCleaning : public LevelController,
                     public LevelShortcuts,
                     public tb::ClassWide<dishCleaning> {
  public:
    dishCleaning() : LevelController(GameScene::LEVEL8) {}
    void fields(tb::Fields& f) override;

    tb::Ref<tb::GameObject> Lid;
    tb::Ref<tb::GameObject> pointer;
    tb::Ref<tb::GameObject> pointer1;
    tb::Ref<tb::GameObject> taphandle;
    tb::Ref<tb::GameObject> sinkWater;
    tb::Ref<tb::GameObject> liquid;
    tb::Ref<tb::GameObject> dirtyPlates;
    tb::Ref<tb::ParticleSystem> water;

  protected:
    void unlock() override;
    // The hint follows the lid one second later, so the child sees the lid arrive first.
    double unlockPause() const override { return 1; }
    void afterUnlock() override;
};

void registerDishCleaning();
