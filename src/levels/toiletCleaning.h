#pragma once
// The toilet level's script. The frame comes from LevelController; the floor button, the flush
// and its routine are this level's own, the floor, the germs and the bowl the tools' rows. No tool
// calls into it, so it keeps no class-wide instance.
#include "levels/LevelController.h"
#include "toolkit/Tweens.h"

namespace levels {

class toiletCleaning : public LevelController, public kit::LevelShortcuts {
  public:
    toiletCleaning() : LevelController(shell::GameScene::LEVEL7) {}
    void fields(tb::Fields& f) override;

    // The flush, 8 s in all: the dirty water and the germs go after 1 s, the popup gives way to
    // clean water 2 s later, the done cue 4 s after that and the completion panel 1 s later.
    tb::Routine flushing();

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

// Registers the level: its script, the floor and flush buttons, the tools' rows and routines, its
// contract.
void registerToiletCleaning();
// What the script expects of its scene beyond the frame, its buttons and its rows
// (toiletCleaning_contract.cpp).
void checkToiletCleaning(const toiletCleaning& level, kit::ScreenContract& expect);

}  // namespace levels
