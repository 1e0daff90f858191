#pragma once
// The dish level's script. The frame comes from LevelController; its unlock step shows the lid and,
// a second later, the hint. The script's own share is the tap: the tap handle button starts the
// water and the liquid's dissolving (liquidDisappear), which brings the dirty plates. The lid, the
// liquid bottle and the plates are the tools' (dishCleaning_rows), which reach the script through
// instance() to show the panel and stop the water after the last rinse.
#include "engine/motion/Particles.h"
#include "levels/LevelController.h"
#include "toolkit/Tweens.h"

namespace levels {

class dishCleaning : public LevelController,
                     public kit::LevelShortcuts,
                     public tb::ClassWide<dishCleaning> {
  public:
    dishCleaning() : LevelController(shell::GameScene::LEVEL8) {}
    void fields(tb::Fields& f) override;

    // The tap is on: the liquid in the sink fades out in five steps from 2 s to 6 s, goes at 7 s,
    // and the dirty plates come at 12 s. Every press of the tap handle starts one of its own.
    tb::Routine liquidDisappear();
    // The running water stops (its drops already falling still land).
    void stopWater();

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

// Registers the level: its script, the tap handle button, the tools' rows and routines, its
// scene contract.
void registerDishCleaning();
// What the script expects of its scene beyond the frame, its buttons and its rows
// (dishCleaning_contract.cpp).
void checkDishCleaning(const dishCleaning& level, kit::ScreenContract& expect);

}  // namespace levels
