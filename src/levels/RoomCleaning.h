#pragma once
// The room level's script. The frame comes from LevelController; the level is finished when the
// dust layer is gone, which the script tests every frame. The litter, the bag, the towels and
// the cloth move through the tools' rows in RoomCleaning_rows.
#include "levels/LevelController.h"
#include "toolkit/Tweens.h"

namespace levels {

class RoomCleaning : public LevelController,
                     public kit::LevelShortcuts,
                     public tb::ClassWide<RoomCleaning> {
  public:
    RoomCleaning() : LevelController(shell::GameScene::LEVEL5) {}
    void fields(tb::Fields& f) override;

    // A burst at the centre of the screen; the cloth's last stroke calls it.
    void levelParticle();

    tb::Ref<tb::GameObject> Lock;
    tb::Ref<tb::GameObject> dust;

  protected:
    void unlock() override;
    // Once the dust is gone, one more completion routine every frame: the first one to end shows
    // the panel, the later ones find it already shown.
    void everyFrame() override;
};

// Registers the level: its script, its rows and the bag's routine, its scene contract.
void registerRoomCleaning();
// What the script expects of its scene beyond the frame, its buttons and its rows
// (RoomCleaning_contract.cpp).
void checkRoomCleaning(const RoomCleaning& level, kit::ScreenContract& expect);

}  // namespace levels
