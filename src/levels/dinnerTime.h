#pragma once
// The dinner table level's script. The frame comes from LevelController; the cover, spoon, glass,
// plate and candle steps are this level's own.
#include "levels/LevelController.h"
#include "toolkit/Tweens.h"

class dinnerTime : public LevelController, public LevelShortcuts {
  public:
    dinnerTime() : LevelController(GameScene::LEVEL3) {}
    void fields(tb::Fields& f) override;

    std::vector<tb::Ref<tb::GameObject>> cover;
    std::vector<tb::Ref<tb::GameObject>> spoon;
    std::vector<tb::Ref<tb::GameObject>> glass;
    tb::Ref<tb::GameObject> CoverGrid;
    tb::Ref<tb::GameObject> SpoonGrid;
    tb::Ref<tb::GameObject> GlassGrid;
    tb::Ref<tb::GameObject> PlatesGrid;
    tb::Ref<tb::GameObject> candlemark;
    tb::Ref<tb::GameObject> SpoonMark;
    tb::Ref<tb::GameObject> glassMark;
    tb::Ref<tb::GameObject> candle;
    tb::Ref<tb::GameObject> Lock;

  protected:
    // The cover lifts and the order cue tells the child what to lay first.
    void unlock() override;
};

void registerDinnerTime();
