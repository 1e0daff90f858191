// What --check knows about the doghouse screen: each way of breaking what its script and its
// tools rely on is reported with the path of the object at fault (the suite is
// level_contracts_test.cpp).
#include "screens/levels/LevelContract.h"

namespace {

const tbtest::SceneBreak kBreaks[] = {
    {"spot_renamed", R"("name": "3")", R"("name": "three")",
     "a row brings named \"brush\" onto an object named \"3\", and the screen has none"},
    {"spot_missing",
     R"(,
        { "name": "4", "pos": [170, -202], "size": [100, 96],
          "components": [ { "type": "Image", "sprite": "art/doghouse/spot.svg", "raycastTarget": false }, { "type": "BoxCollider2D" } ] } ] },)",
     " ] },",
     "tool brush.obj (spots) has 3 children; a row needs a child 3\n"
     "a row brings named \"brush\" onto an object named \"4\", and the screen has none"},
    {"spot_hidden", R"({ "name": "2", "pos")", R"({ "name": "2", "active": false, "pos")",
     "spot 2 (spots/2) must start active"},
    {"spot_small", R"({ "name": "1", "pos": [-170, -88], "size": [100, 96])",
     R"({ "name": "1", "pos": [-170, -88], "size": [60, 60])",
     "1 (spots/1) is 60 x 60 canvas px to reach; a child needs at least 96 x 96"},
    {"spot_without_collider",
     R"({ "name": "4", "pos": [170, -202], "size": [100, 96],
          "components": [ { "type": "Image", "sprite": "art/doghouse/spot.svg", "raycastTarget": false }, { "type": "BoxCollider2D" } ] })",
     R"({ "name": "4", "pos": [170, -202], "size": [100, 96],
          "components": [ { "type": "Image", "sprite": "art/doghouse/spot.svg", "raycastTarget": false } ] })",
     "4 (spots/4) has no BoxCollider2D or CircleCollider2D, so no tool can reach it"},
    {"hutplank_shown", R"("sprite": "art/doghouse/hutplank.svg", "enabled": false,)",
     R"("sprite": "art/doghouse/hutplank.svg",)",
     "hutplank (doghouse/hutplank): its Image must start disabled, a row switches it on"},
    {"plank_locked", R"({ "type": "ApplicatorListener", "obj1")",
     R"({ "type": "ApplicatorListener", "enabled": false, "obj1")",
     "plank (wood/plank): its ApplicatorListener must start enabled"},
    {"plank_brings_nothing", R"("obj1": "#popUP", "obj2": "#hammer")", R"("obj1": "#popUP")",
     "tool plank: field \"obj2\" names no object, which its rows need"},
    {"brush_out_of_the_pot", R"("paint": "#paint")", R"("paint": "#paintEndPoint")",
     "brush (paint/brush) must ride in the paint pot (paintEndPoint), which brings it"},
    {"six_nails", R"(, "#nailIn2"])", R"(])", "field \"nailSprites\" has 6 items, needs 7"},
    tbtest::hiddenAtStart("second_nail_hidden", R"({ "name": "nailUp2", "id": "nailUp2",)",
                          "nailSprites item 4 (popUP/nailUp2)"),
    {"hammer_renamed", R"({ "name": "hammer", "id": "hammer")",
     R"({ "name": "mallet", "id": "hammer")", "the screen has no button named \"hammer\""},
    {"hammer_unbound", R"({ "object": "#root", "call": "Repairing.onbtn" } ] },
                          { "type": "ActionManager")",
     R"({ "object": "#root", "call": "Repairing.Character" } ] },
                          { "type": "ActionManager")",
     "popUP/hammer: its click is not bound to Repairing.onbtn on level1"},
    tbtest::shownAtStart("mended_house_early", R"({ "name": "NailPlaced", "id": "nailPlaced",)",
                         "NailPlaced (NailPlaced)"),
    tbtest::shownAtStart("popup_early", R"({ "name": "popUP", "id": "popUP",)", "popUP (popUP)"),
    {"marker_missing", R"("paintEndPoint": "#paintEndPoint",)", "",
     "field \"paintEndPoint\" names no object"},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Repairing, LevelContract,
                         tbtest::breaksOf(shell::GameScene::LEVEL1, kBreaks), tbtest::breakName);
