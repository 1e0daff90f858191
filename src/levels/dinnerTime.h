#pragma once
// The dinner table level's script. The frame comes from LevelController; the variant buttons that
// choose the cover, the spoons and the glasses, and the done buttons that close one stage and
// open the next, are this level's own. The chairs, the dishes and the place settings move through
// the tools' rows in dinnerTime_rows.
#include "levels/LevelController.h"
#include "toolkit/Tweens.h"

namespace levels {

// Each of the cover, spoon and glass sets has four variants, one button each.
inline constexpr size_t kVariants = 4;

class dinnerTime : public LevelController, public kit::LevelShortcuts {
  public:
    dinnerTime() : LevelController(shell::GameScene::LEVEL3) {}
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
    // The cover lifts and the order cue tells the child what to do.
    void unlock() override;

  private:
    friend void registerDinnerTime();
    // A variant button: item `i` of its set shows and the other three hide, then a burst.
    void choose(const std::vector<tb::Ref<tb::GameObject>>& set, size_t i);
};

// Registers the level: its script, its buttons, its rows and its scene contract.
void registerDinnerTime();
// What the script expects of its scene beyond the frame, its buttons and its rows
// (dinnerTime_contract.cpp).
void checkDinnerTime(const dinnerTime& level, kit::ScreenContract& expect);

}  // namespace levels
