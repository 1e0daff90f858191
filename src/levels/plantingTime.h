#pragma once
// The planting level's script. The frame comes from LevelController; digging, seeding and
// watering are rows and routines of the draggable tools, which reach the script through instance().
#include "levels/LevelController.h"
#include "platform/particles/Particles.h"
#include "toolkit/Tweens.h"

class plantingTime : public LevelController,
                     public LevelShortcuts,
                     public tb::ClassWide<plantingTime> {
  public:
    plantingTime() : LevelController(GameScene::LEVEL4) {}
    void fields(tb::Fields& f) override;

    tb::Ref<tb::GameObject> broomshovel;
    tb::Ref<tb::ParticleSystem> shovelParticle;
    tb::Ref<tb::ParticleSystem> showerParticle;

  protected:
    // The broom and shovel start their animation.
    void unlock() override;
};

void registerPlantingTime();
