#pragma once
// The dog level's script. The frame comes from LevelController (this level alone asks for an
// interstitial before its opening routine). The script owns the five germ buttons and the switch
// from the germ screen to the feeding screen; grooming and feeding are rows and routines of the
// tools (dogCleaning_rows.h), and the food routine reaches `done` through the class-wide instance.
#include "levels/LevelController.h"
#include "toolkit/Tweens.h"

class dogCleaning : public LevelController,
                    public LevelShortcuts,
                    public tb::ClassWide<dogCleaning> {
  public:
    dogCleaning() : LevelController(shell::GameScene::LEVEL6) {}
    void fields(tb::Fields& f) override;

    // A burst at the centre of the screen.
    void levelParticle();
    // Started by the germ tap that leaves no germ: 2 s later the feeding screen replaces the
    // germ screen and its tool grid.
    tb::Routine wait();

    std::vector<tb::Ref<tb::GameObject>> germs;
    tb::Ref<tb::GameObject> toolGrid;
    tb::Ref<tb::GameObject> Lock;
    tb::Ref<tb::GameObject> germScene;
    tb::Ref<tb::GameObject> feedingScene;

  protected:
    void unlock() override;
};

// Registers the level: its script, the germ buttons, the grooming and feeding rows with their
// tool routines, its contract.
void registerDogCleaning();
