#pragma once
// The dog level's script. The frame comes from LevelController (this level alone asks for an
// interstitial before its opening routine). The script owns the five germ buttons and the switch
// from the germ screen to the feeding screen; grooming and feeding are rows and routines of the
// tools (dogCleaning_rows.h), and the food routine reaches `done` through the class-wide instance.
#include <string>

#include "levels/LevelController.h"
#include "toolkit/Tweens.h"

namespace levels {

// The germs on the dog, each removed by a tap on its own button.
inline constexpr size_t kGerms = 5;
// The name of the button that removes germs[i]: "germ1" for item 0.
inline std::string germButton(size_t i) {
    return "germ" + std::to_string(i + 1);
}

class dogCleaning : public LevelController,
                    public kit::LevelShortcuts,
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
// What the script expects of its scene beyond the frame, its buttons and its rows
// (dogCleaning_contract.cpp).
void checkDogCleaning(const dogCleaning& level, kit::ScreenContract& expect);

}  // namespace levels
