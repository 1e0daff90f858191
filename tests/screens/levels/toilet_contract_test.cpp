// What --check knows about the bathroom: each way of breaking what its script and its tools rely
// on is reported with the path of the object at fault (the suite is level_contracts_test.cpp).
#include "screens/levels/LevelContract.h"

namespace {

const tbtest::SceneBreak kBreaks[] = {
    {"foam_without_picture",
     R"({ "type": "Image", "sprite": "art/toilet/foam.svg", "color": [255, 255, 255, 20], "raycastTarget": false },)",
     "",
     // The sponge's row and the wiper's both need it: one break, reported once.
     "foam (floorScene/cleanerSpill/foam) has no Image, which a row needs"},
    {"wiper_fades_a_group", R"("obj": "#foam", "obj1": "#floorScene")",
     R"("obj": "#cleanerSpill", "obj1": "#floorScene")",
     "tool wiper.obj (floorScene/cleanerSpill) has no Image, which a row needs"},
    {"spray_is_a_button", R"({ "type": "ApplicatorListener", "obj": "#toiletCleaner" },)",
     R"({ "type": "ApplicatorListener", "obj": "#toiletCleaner" }, { "type": "Button" },)",
     "handle (toiletTools/handle) is both a Button and a tool; the flush button and the germ "
     "spray must be two objects"},
    {"flush_is_a_tool",
     R"({ "type": "Animator", "clip": "anim/toilet_flush.json", "enabled": false } ],)",
     R"({ "type": "Animator", "clip": "anim/toilet_flush.json", "enabled": false },
                          { "type": "BoxCollider2D" }, { "type": "ApplicatorListener" } ],)",
     "handle (flushPopup/handle) is both a Button and a tool; the flush button and the germ spray "
     "must be two objects\n"
     "tool handle#2: field \"obj\" names no object, which its rows need"},
    tbtest::shownAtStart("popup_from_the_start", R"({ "name": "flushPopup", "id": "flushPopup",)",
                         "commodeHandlepopup (flushPopup)"),
    {"germs_already_reeling",
     R"({ "type": "Animator", "clip": "anim/toilet_germs.json", "enabled": false })",
     R"({ "type": "Animator", "clip": "anim/toilet_germs.json" })",
     "germs (germs): its Animator must start disabled, a row switches it on"},
    tbtest::shownAtStart("spray_spraying_from_the_start", R"({ "name": "spraying",)",
                         "handle child 0 (toiletTools/handle/spraying)"),
    {"spray_without_its_mist", R"(,
          "children": [
            { "name": "spraying", "active": false, "pos": [81, 3], "size": [300, 220],
              "components": [ { "type": "Image", "sprite": "art/toilet/germ_spray_on.svg", "raycastTarget": false } ] } ] },)",
     " },", "tool handle#1 (toiletTools/handle) has 0 children; a row needs a child 0"},
    {"wiper_closes_nothing", R"("obj1": "#floorScene", "obj2": "#floorShine")",
     R"("obj1": "#toiletTools", "obj2": "#floorShine")",
     "wiper's obj1 must be floorScene (floorScene), not toiletTools"},
    {"cleaner_skips_the_sponge", R"("obj": "#cleanerSpill", "obj1": "#spongebob")",
     R"("obj": "#cleanerSpill", "obj1": "#wiper")",
     "cleaner's obj1 must be the sponge (floorScene/spongebob), not floorScene/wiper"},
    {"spray_brings_the_popup", R"("obj": "#toiletCleaner" })", R"("obj": "#flushPopup" })",
     "handle's obj must be the toilet brush (toiletTools/toiletCleaner), not flushPopup"},
    {"room_dirt_is_the_floor_screens", R"("floordirt": "#floorMess")",
     R"("floordirt": "#floorDirt")",
     "field \"floordirt\" (floorScene/floordirt) is the room's dirt, hidden when the floor screen "
     "opens, so it must lie outside floorScene"},
    {"floor_button_field_elsewhere", R"("floorbtn": "#floorButton")", R"("floorbtn": "#floorMess")",
     "field \"floorbtn\" names floorMess, not the button named \"floorButton\" (floorButton)"},
    tbtest::shownAtStart("floor_screen_open", R"({ "name": "floorScene", "id": "floorScene",)",
                         "floorScene (floorScene)"),
    tbtest::shownAtStart("clean_water_early", R"({ "name": "cleanWater", "id": "cleanWater",)",
                         "cleanWater (cleanWater)"),
    {"no_dirty_water", R"("dirtyWater": "#dirtyWater", )", "",
     "field \"dirtyWater\" names no object"},
    tbtest::hiddenAtStart("germs_hidden", R"({ "name": "germs", "id": "germs",)", "germs (germs)"),
    {"flush_clip_playing",
     R"({ "type": "Animator", "clip": "anim/toilet_flush.json", "enabled": false })",
     R"({ "type": "Animator", "clip": "anim/toilet_flush.json" })",
     "commodeHandle (flushPopup/handle): its Animator must start disabled"},
    tbtest::shownAtStart("brush_out_of_turn",
                         R"({ "name": "toiletCleaner", "id": "toiletCleaner",)",
                         "toiletCleaner (toiletTools/toiletCleaner)"),
    tbtest::shownAtStart("sponge_out_of_turn", R"({ "name": "spongebob", "id": "spongebob",)",
                         "spongebob (floorScene/spongebob)"),
    {"germs_too_small", R"("pos": [208, 54], "size": [230, 120])",
     R"("pos": [208, 54], "size": [230, 80])",
     "germs (germs) is 230 x 80 canvas px to reach; a child needs at least 96 x 96"},
    {"floor_button_unbound", R"("call": "toiletCleaning.onbtn" } ] },
                      { "type": "ActionManager")",
     R"("call": "toiletCleaning.Character" } ] },
                      { "type": "ActionManager")",
     "floorButton: its click is not bound to toiletCleaning.onbtn on level7"},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(toiletCleaning, LevelContract,
                         tbtest::breaksOf(shell::GameScene::LEVEL7, kBreaks), tbtest::breakName);
