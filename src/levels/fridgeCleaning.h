#pragma once
// The fridge level's script. The frame comes from LevelController; the door buttons, the letter
// buttons and the three stage tests (foam, wipe, food) are this level's own. The garbage, the
// soap, the sponge and the food reach the script through its class-wide instance.
#include <array>

#include "levels/LevelController.h"
#include "toolkit/Tweens.h"

namespace levels {

// The letter buttons, each showing one letter on the closed fridge: button i shows Alphabet item i.
inline constexpr std::array<const char*, 8> kLetterButtons = {"pbtn", "zbtn", "tbtn", "cbtn",
                                                              "rbtn", "Bbtn", "sbtn", "fbtn"};

class fridgeCleaning : public LevelController,
                       public kit::LevelShortcuts,
                       public tb::ClassWide<fridgeCleaning> {
  public:
    fridgeCleaning() : LevelController(shell::GameScene::LEVEL2) {}
    void fields(tb::Fields& f) override;

    // After every soap contact: once every spot carries its foam, the sponge comes and the soap
    // starts its animation (again on every later soap contact).
    void onCollisionwithdirt();
    // After every sponge contact: once no spot carries foam, the sponge shines, the stars burst,
    // the spots go and the food stage follows.
    void onCollisionwithSponge();
    // After every food contact: once every food is in its place, the stars burst, the tray goes,
    // and the open fridge can be shut.
    void onCollisionwithMaterial();

    // 1 s after the fridge is shut: the letters stage.
    tb::Routine alpha();
    // 2 s after the last foam is wiped off: the food stage.
    tb::Routine nextAppear();

    std::vector<tb::Ref<tb::GameObject>> Alphabet;
    tb::Ref<tb::GameObject> dustbin;
    tb::Ref<tb::GameObject> closedoor;
    tb::Ref<tb::GameObject> opendoor;
    tb::Ref<tb::GameObject> pointer;
    tb::Ref<tb::GameObject> pointer1;
    tb::Ref<tb::GameObject> tray;
    tb::Ref<tb::GameObject> dirt;
    tb::Ref<tb::GameObject> sponge;
    tb::Ref<tb::GameObject> soap;
    tb::Ref<tb::GameObject> fruitScene;
    tb::Ref<tb::GameObject> AlphabetScene;
    tb::Ref<tb::GameObject> donebtn;
    tb::Ref<tb::GameObject> material;

  protected:
    // The closed fridge becomes tappable and the hint points at it.
    void unlock() override;
};

// Registers the level: its script, its buttons, its rows and its scene contract.
void registerFridgeCleaning();
// What the script expects of its scene beyond the frame, its buttons and its rows
// (fridgeCleaning_contract.cpp).
void checkFridgeCleaning(const fridgeCleaning& level, kit::ScreenContract& expect);

}  // namespace levels
