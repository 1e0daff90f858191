#pragma once
// The dog level's script. The frame comes from LevelController (this level alone asks for an
// interstitial before its opening routine); germs, grooming and feeding are this level's own.
#include "levels/LevelController.h"
#include "toolkit/Tweens.h"

class dogCleaning : public LevelController,
                    public LevelShortcuts,
                    public tb::ClassWide<dogCleaning> {
  public:
    dogCleaning() : LevelController(GameScene::LEVEL6) {}
    void fields(tb::Fields& f) override;

    // A burst at the centre of the screen.
    void levelParticle();

    std::vector<tb::Ref<tb::GameObject>> germs;
    tb::Ref<tb::GameObject> toolGrid;
    tb::Ref<tb::GameObject> Lock;
    tb::Ref<tb::GameObject> germScene;
    tb::Ref<tb::GameObject> feedingScene;

  protected:
    void unlock() override;
};

void registerDogCleaning();
