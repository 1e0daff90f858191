// What --check knows about the cake kitchen: each way of breaking what the level's code relies on
// is reported once, with the object's path (the suite is level_contracts_test.cpp).
#include "screens/levels/LevelContract.h"

namespace {

const tbtest::SceneBreak kBreaks[] = {
    {"spoon_without_cocoa_player", R"("obj2": "#chocolatepowder")", R"("obj2": null)",
     "tool spoon: field \"obj2\" names no object, which its rows need"},
    {"water_jug_unlocked", R"("enabled": false, "obj": "#waterIn")", R"("obj": "#waterIn")",
     "tool flour.obj1 (waterJug): its ApplicatorListener must start disabled, a row switches it "
     "on"},
    {"egg_locked", R"("obj": "#eggIn", "obj1": "#whisk" },)",
     R"("obj": "#eggIn", "obj1": "#whisk", "enabled": false },)",
     "sugar.obj1 (egg): its ApplicatorListener must start enabled"},
    {"full_spoon_shown", R"("name": "spoonCocoa", "id": "spoonCocoa", "active": false)",
     R"("name": "spoonCocoa", "id": "spoonCocoa")",
     "spoon child 0 (spoon/spoonCocoa) must start inactive"},
    {"cake_plate_shown", R"("sprite": "art/cake/cake_baked.svg", "enabled": false)",
     R"("sprite": "art/cake/cake_baked.svg")",
     "cake (decorScene/cake): its Image must start disabled, a row switches it on"},
    {"tin_locked", R"("obj": "#closedoor", "obj1": "#pointer1" },)",
     R"("obj": "#closedoor", "obj1": "#pointer1", "enabled": false },)",
     "tray (tray): its ApplicatorListener must start enabled"},
    {"oven_without_collider", R"({ "type": "Image", "sprite": "art/cake/oven_door_closed.svg" },
                      { "type": "BoxCollider2D" } ] },)",
     R"({ "type": "Image", "sprite": "art/cake/oven_door_closed.svg" } ] },)",
     "oven (oven) has no BoxCollider2D or CircleCollider2D, so no tool can reach it"},
    {"whisk_renamed", R"("name": "whisk")", R"("name": "mixer")",
     "a row needs a tool named \"whisk\" (an object with an ApplicatorListener), and the screen "
     "has none"},
    {"decorations_shown", R"("name": "decorScene", "id": "decorScene", "active": false)",
     R"("name": "decorScene", "id": "decorScene")", "decorScene (decorScene) must start inactive"},
    {"one_oven_light", R"("ovenlight": ["#ovenLamp", "#ovenOn"])", R"("ovenlight": ["#ovenLamp"])",
     "field \"ovenlight\" has 1 items, needs 2"},
    {"button_renamed", R"("name": "Button2")", R"("name": "Button 2")",
     "the screen has no button named \"Button2\""},
    {"power_unlocked", R"({ "type": "Button", "enabled": false, "onClick")",
     R"({ "type": "Button", "onClick")",
     "powerButton (closedoor/powerButton): its Button must start disabled"},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(cookingTime, LevelContract,
                         tbtest::breaksOf(shell::GameScene::LEVEL0, kBreaks), tbtest::breakName);
