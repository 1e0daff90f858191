#pragma once
// The cake level's script. The frame (opening routine, figures, completion, home step) comes from
// LevelController; the oven, door and decoration buttons and the bake are this level's own. The
// ingredients, the batter and the cake move through the tools' rows in cookingTime_rows.
#include "levels/LevelController.h"

namespace levels {

class cookingTime : public LevelController {
  public:
    cookingTime() : LevelController(shell::GameScene::LEVEL0) {}
    void fields(tb::Fields& f) override;

    // The bake, started by the oven button: 5 s later the cake can be taken out and decorated.
    // Each press starts one of its own.
    tb::Routine wait();

    std::vector<tb::Ref<tb::GameObject>> ovenlight;
    std::vector<tb::Ref<tb::GameObject>> door;
    std::vector<tb::Ref<tb::GameObject>> cake;
    std::vector<tb::Ref<tb::GameObject>> material;
    tb::Ref<tb::GameObject> powerbtn;
    tb::Ref<tb::GameObject> pointer;
    tb::Ref<tb::GameObject> pointer1;
    tb::Ref<tb::GameObject> mixture;
    tb::Ref<tb::GameObject> oventray;
    tb::Ref<tb::GameObject> bakingtray;
    tb::Ref<tb::GameObject> decorScene;

  protected:
    // The first two ingredients start their attention animations.
    void unlock() override;

  private:
    friend void registerCookingTime();
    // Shows the chosen decorated cake in place of the plain one and finishes the level.
    void decorate(size_t which);
};

// Registers the level: its script, buttons, rows, tool routines and scene contract.
void registerCookingTime();
// What the script expects of its scene beyond the frame, its buttons and its rows
// (cookingTime_contract.cpp).
void checkCookingTime(const cookingTime& level, kit::ScreenContract& expect);

}  // namespace levels
