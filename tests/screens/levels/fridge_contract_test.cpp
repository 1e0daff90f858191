// What --check knows about the fridge screen: each way of breaking what its script and its tools
// rely on is reported with the path of the object at fault (the suite is level_contracts_test.cpp).
#include "screens/levels/LevelContract.h"

namespace {

// The first spot, its foam, and the end of its entry.
constexpr const char* kFirstFoam =
    R"({ "type": "BoxCollider2D" } ],
              "children": [
                { "name": "foam", "active": false, "size": [112, 104],
                  "components": [ { "type": "Image", "sprite": "art/fridge/foam.svg", "raycastTarget": false },
                                  { "type": "Animator", "clip": "anim/fridge_foam.json" } ] } ] })";

const tbtest::SceneBreak kBreaks[] = {
    // The spots.
    {"spot_untagged", R"({ "name": "stain3", "tag": "dirt",)", R"({ "name": "stain3",)",
     "dirt child 2 (opendoor/stains/stain3) must be tagged \"dirt\""},
    {"thirteen_spots",
     R"(,
            { "name": "stain14", "tag": "dirt", "pos": [276, -290], "size": [100, 100],
              "components": [ { "type": "Image", "sprite": "art/fridge/smudge_green.svg", "raycastTarget": false },
                              { "type": "BoxCollider2D" } ],
              "children": [
                { "name": "foam", "active": false, "size": [112, 104],
                  "components": [ { "type": "Image", "sprite": "art/fridge/foam.svg", "raycastTarget": false },
                                  { "type": "Animator", "clip": "anim/fridge_foam.json" } ] } ] } ] },)",
     " ] },", "dirt (opendoor/stains) has 13 children, needs 14 spots"},
    tbtest::shownAtStart("foam_shown", R"({ "name": "foam",)",
                         "dirt child 0's foam (opendoor/stains/stain1/foam)"),
    {"spot_without_foam", kFirstFoam, R"({ "type": "BoxCollider2D" } ] })",
     "stain1 (opendoor/stains/stain1) has 0 children; a row needs a child 0"},
    {"holder_named_dirt_with_collider", R"({ "name": "stains", "id": "dirt", "active": false,)",
     R"({ "name": "dirt", "id": "dirt", "active": false, "size": [400, 600], "components": [ { "type": "BoxCollider2D" } ],)",
     "opendoor/dirt is named \"dirt\" and has a collider: the sponge row for objects of that name "
     "would count its wipes too"},

    // The sponge and the soap.
    {"sponge_on_the_top_shelf",
     R"({ "name": "sponge", "id": "sponge", "active": false, "pos": [110, 0])",
     R"({ "name": "sponge", "id": "sponge", "active": false, "pos": [110, 110])",
     "the sponge's straight way to opendoor/stains/stain1 crosses opendoor/stains/stain2\n"
     "the sponge's straight way to opendoor/stains/stain4 crosses opendoor/stains/stain3\n"
     "the sponge's straight way to opendoor/stains/stain9 crosses opendoor/stains/stain7\n"
     "the sponge's straight way to opendoor/stains/stain10 crosses opendoor/stains/stain8\n"
     "the sponge's straight way to opendoor/stains/stain11 crosses opendoor/stains/stain9\n"
     "the sponge's straight way to opendoor/stains/stain14 crosses opendoor/stains/stain10"},
    {"sponge_on_spots", R"({ "name": "sponge", "id": "sponge", "active": false, "pos": [110, 0])",
     R"({ "name": "sponge", "id": "sponge", "active": false, "pos": [110, 300])",
     "sponge (opendoor/sponge) rests on opendoor/stains/stain2\n"
     "sponge (opendoor/sponge) rests on opendoor/stains/stain3"},
    {"sponge_handed_over",
     R"({ "type": "BoxCollider2D", "size": [24, 24] },
                          { "type": "ApplicatorListener" })",
     R"({ "type": "BoxCollider2D", "size": [24, 24] },
                          { "type": "ApplicatorListener", "obj": "#soap" })",
     "sponge (opendoor/sponge): its obj must stay unset while its child 0 shows, or the sponge "
     "locks itself after its first drag"},
    {"sponge_shines_early",
     R"({ "type": "Animator", "clip": "anim/fridge_sponge_shine.json", "enabled": false })",
     R"({ "type": "Animator", "clip": "anim/fridge_sponge_shine.json" })",
     "sponge child 0 (opendoor/sponge/shine): its Animator must start disabled"},
    {"soap_renamed", R"({ "name": "soup", "id": "soap")", R"({ "name": "soap", "id": "soap")",
     "a row needs a tool named \"soup\" (an object with an ApplicatorListener), and the screen has "
     "none"},
    {"soap_in_the_way", R"({ "name": "soup", "id": "soap", "pos": [258, -52])",
     R"({ "name": "soup", "id": "soap", "pos": [-166, 0])",
     "soup covers the middle of opendoor, where the fridge is tapped shut"},

    // The garbage and the bin.
    {"seven_garbage", R"({ "name": "can", "tag": "garbage",)", R"({ "name": "can",)",
     "the screen has 7 tools tagged \"garbage\", needs 8"},
    {"shared_marker", R"("obj": "#in_can")", R"("obj": "#in_peel")",
     "tool can: its obj (dustbin/binFill/in_peel) is another garbage's bin marker too"},
    {"bin_never_shuts", R"("obj2": "#dustbin", "obj3": "#binStar" } ] },
        { "name": "can")",
     R"("obj3": "#binStar" } ] },
        { "name": "can")",
     "tool peel: field \"obj2\" names no object, which its rows need"},
    tbtest::shownAtStart("star_early", R"("name": "binStar", "id": "binStar",)",
                         "the full bin's obj3 (dustbin/binStar)"),
    {"bin_field_elsewhere", R"("dustbin": "#dustbin")", R"("dustbin": "#binFill")",
     "dustbin (dustbin/binFill) must start inactive\n"
     "dustbin (dustbin) is not the field \"dustbin\" (dustbin/binFill) nor inside it, so it never "
     "shows"},

    // The food.
    {"place_shown", R"("sprite": "art/fridge/bottle.svg", "enabled": false,)",
     R"("sprite": "art/fridge/bottle.svg",)",
     "f3 (opendoor/fruitScene/f3): its Image must start disabled, a row switches it on"},
    {"eight_foods",
     R"(,
                    { "name": "wine", "pos": [-105, -12], "size": [96, 120],
                      "components": [ { "type": "Image", "sprite": "art/fridge/wine.svg" },
                                      { "type": "BoxCollider2D" },
                                      { "type": "ApplicatorListener", "obj": "#wineShine", "obj1": "#wineGhost" } ] })",
     "",
     "a row needs a tool named \"wine\" (an object with an ApplicatorListener), and the screen has "
     "none\n"
     "material (opendoor/fruitScene/tray/material) has 8 children, needs 9 food tools"},

    // The doors, the hints and the letters.
    {"open_fridge_awake", R"("size": [692, 728],
      "components": [ { "type": "Image", "sprite": "art/fridge/fridge_open.svg" },
                      { "type": "Button", "enabled": false,)",
     R"("size": [692, 728],
      "components": [ { "type": "Image", "sprite": "art/fridge/fridge_open.svg" },
                      { "type": "Button",)",
     "opendoor (opendoor): its Button must start disabled"},
    tbtest::shownAtStart("hint_early", R"({ "name": "pointer1", "id": "pointer1",)",
                         "pointer1 (pointer1)"),
    tbtest::shownAtStart("done_button_early", R"({ "name": "donebtn", "id": "donebtn",)",
                         "donebtn (AlphabetScene/letterPanel/donebtn)"),
    {"seven_letters", R"(, "#magnetF"])", R"(])", "field \"Alphabet\" has 7 items, needs 8"},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(fridgeCleaning, LevelContract,
                         tbtest::breaksOf(shell::GameScene::LEVEL2, kBreaks), tbtest::breakName);
