#pragma once
// The planting level's script. The frame comes from LevelController; sweeping, digging, seeding
// and watering are rows and routines of the draggable tools (plantingTime_rows), which reach the
// script through instance() to start and stop its two sprays. There is no completion routine
// here: the watering can's own `done` routine brings the completion panel.
#include "engine/motion/Particles.h"
#include "levels/LevelController.h"
#include "toolkit/Tweens.h"

namespace levels {

class plantingTime : public LevelController,
                     public kit::LevelShortcuts,
                     public tb::ClassWide<plantingTime> {
  public:
    plantingTime() : LevelController(shell::GameScene::LEVEL4) {}
    void fields(tb::Fields& f) override;

    // The earth sprays out of the hole while the shovel digs (every stroke starts it)...
    void shovel();
    // ...and stops when the child lets go of the shovel.
    void shovell();
    // The water pours from the can while it is held over the hole...
    void shower();
    // ...and stops when the child lets go of the can.
    void showerStop();

    tb::Ref<tb::GameObject> broomshovel;
    tb::Ref<tb::ParticleSystem> shovelParticle;
    tb::Ref<tb::ParticleSystem> showerParticle;

  protected:
    // The broom and shovel start their animation.
    void unlock() override;
};

// Registers the level: its script, the tools' rows and routines, its scene contract.
void registerPlantingTime();
// What the script expects of its scene beyond the frame, its buttons and its rows
// (plantingTime_contract.cpp).
void checkPlantingTime(const plantingTime& level, kit::ScreenContract& expect);

}  // namespace levels
