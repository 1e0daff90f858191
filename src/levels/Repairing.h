#pragma once
// The doghouse level's script. The frame comes from LevelController; the hammer button, the
// nailing chain and the paint steps are this level's own, the plank and the brush the tools'.
#include "levels/LevelController.h"
#include "toolkit/Tweens.h"

namespace levels {

class Repairing : public LevelController,
                  public kit::LevelShortcuts,
                  public tb::ClassWide<Repairing> {
  public:
    Repairing() : LevelController(shell::GameScene::LEVEL1) {}
    void fields(tb::Fields& f) override;

    // One hammer stroke: the button rests while the hammer swings, the nails follow 0.5 s later.
    void hammerHitting();
    // The nail step of the stroke just made; then the hammer is ready again.
    void afterHittingHammer();
    // On to the second nail.
    void hammerGoOut();
    // Away off the popup once both nails are in.
    void hammerGoOut1();
    // The mended house instead of the popup; the paint pot follows.
    void backtoMain();
    void PaintComes();
    // The last spot is painted: the completion panel comes 2 s later.
    void finalPage();

    std::vector<tb::Ref<tb::GameObject>> nailSprites;
    tb::Ref<tb::GameObject> wood;
    tb::Ref<tb::GameObject> hammer;
    tb::Ref<tb::GameObject> NailPlaced;
    tb::Ref<tb::GameObject> popUP;
    tb::Ref<tb::GameObject> paint;
    tb::Ref<tb::GameObject> hammerEndPoint;
    tb::Ref<tb::GameObject> hammerEndPoint1;
    tb::Ref<tb::GameObject> paintEndPoint;
    int hammerCounter = 0;

  protected:
    // The wood pile starts its animation.
    void unlock() override;
};

// Registers the level: its script, the hammer button, the plank and brush rows, its contract.
void registerRepairing();
// What the script expects of its scene beyond the frame, its buttons and its rows
// (Repairing_contract.cpp).
void checkRepairing(const Repairing& level, kit::ScreenContract& expect);

}  // namespace levels
