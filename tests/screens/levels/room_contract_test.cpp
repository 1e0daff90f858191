// What --check knows about the playroom: each way of breaking what its script and its tools rely
// on is reported with the path of the object at fault (the suite is level_contracts_test.cpp).
#include "screens/levels/LevelContract.h"

namespace {

const tbtest::SceneBreak kBreaks[] = {
    {"two_pieces_one_picture", R"("obj": "#inBanana")", R"("obj": "#inPaper")",
     "dirt #2 (dirt).obj names openbag/inPaper, which another piece shows already"},
    {"piece_outside_the_bag", R"("obj": "#inApple")", R"("obj": "#binBag")",
     "dirt #3 (dirt).obj names dustbin/binBag, not one of the first 8 children of openbag"},
    {"piece_fills_another_bag", R"("obj": "#inJuice", "obj1": "#openbag")",
     R"("obj": "#inJuice", "obj1": "#tidyRoom")",
     "tool dirt#4.obj1 (tidyRoom) has 6 children; a row needs a child 7\n"
     "dirt #4 (dirt) fills tidyRoom, not the bag the other pieces fill (openbag)"},
    {"seven_pieces",
     R"(
    { "name": "dirt", "pos": [68, 259], "size": [110, 110],
      "components": [ { "type": "Image", "sprite": "art/room/dirt_yoghurt.svg" }, { "type": "BoxCollider2D" },
                      { "type": "ApplicatorListener", "obj": "#inYoghurt", "obj1": "#openbag", "obj2": "#closebag", "obj3": "#tidyRoom" } ] },)",
     "", "the screen has 7 tools named \"dirt\", needs 8"},
    tbtest::shownAtStart("picture_in_the_bag_from_the_start",
                         R"({ "name": "inCan", "id": "inCan",)", "openbag child 6 (openbag/inCan)"),
    // The front of the bag listed among the pictures: the eighth piece's picture is now child 8.
    {"bag_front_among_the_pictures",
     R"({ "name": "inYoghurt", "id": "inYoghurt", "active": false, "pos": [34, 44], "size": [64, 64],
          "components": [ { "type": "Image", "sprite": "art/room/bag_yoghurt.svg", "raycastTarget": false } ] },
        { "name": "bagFront", "size": [150, 180],
          "components": [ { "type": "Image", "sprite": "art/room/bag_front.svg", "raycastTarget": false } ] } ] },)",
     R"({ "name": "bagFront", "size": [150, 180],
          "components": [ { "type": "Image", "sprite": "art/room/bag_front.svg", "raycastTarget": false } ] },
        { "name": "inYoghurt", "id": "inYoghurt", "active": false, "pos": [34, 44], "size": [64, 64],
          "components": [ { "type": "Image", "sprite": "art/room/bag_yoghurt.svg", "raycastTarget": false } ] } ] },)",
     "dirt #8 (dirt).obj names openbag/inYoghurt, not one of the first 8 children of openbag\n"
     "openbag child 7 (openbag/bagFront) must start inactive"},
    {"dust_renamed", R"({ "name": "dust", "id": "dust")", R"({ "name": "dirtlayer", "id": "dust")",
     "a row brings named \"cleanercloth\" onto an object named \"dust\", and the screen has none"},
    tbtest::hiddenAtStart("dust_hidden", R"({ "name": "dust", "id": "dust",)", "dust (dust)"),
    tbtest::hiddenAtStart("lock_hidden", R"({ "name": "Lock", "id": "lock",)", "Lock (Lock)"),
    tbtest::shownAtStart("cloth_out_early", R"({ "name": "cleanercloth", "id": "cleanercloth",)",
                         "cleaner child 0 (cleaner/cleanercloth)"),
    {"cloth_cheering_from_the_start", R"("clip": "anim/room_cloth_cheer.json", "enabled": false)",
     R"("clip": "anim/room_cloth_cheer.json")",
     "tool cleanercloth (cleaner/cleanercloth): its Animator must start disabled, a row switches "
     "it on"},
    {"room_twinkling_from_the_start", R"("clip": "anim/room_tidy_shine.json", "enabled": false)",
     R"("clip": "anim/room_tidy_shine.json")",
     "tool closebag.obj3 (tidyRoom): its Animator must start disabled, a row switches it on"},
    {"bag_brings_nothing", R"(, "Hand": "#towelStage")", "",
     "tool closebag: field \"Hand\" names no object, which its rows need"},
    {"towel_wakes_no_hint", R"("obj": "#dustHint")", R"("obj": "#binLid")",
     "tool towel.obj (dustbin/binLid) has no Animator, which a row switches on"},
    {"bin_renamed", R"({ "name": "dustbin", "id": "dustbin", "pos")",
     R"({ "name": "bin", "id": "dustbin", "pos")",
     "a row brings named \"closebag\" onto an object named \"dustbin\", and the screen has none"},
    {"bucket_without_collider",
     R"({ "type": "Image", "sprite": "art/room/bucket.svg", "raycastTarget": false },
                      { "type": "BoxCollider2D" } ] },)",
     R"({ "type": "Image", "sprite": "art/room/bucket.svg", "raycastTarget": false } ] },)",
     "bucket (bucket) has no BoxCollider2D or CircleCollider2D, so no tool can reach it"},
    {"cleaner_without_picture",
     R"({ "type": "Image", "sprite": "art/room/cleaner.svg", "raycastTarget": false },)", "",
     "cleaner (cleaner) has no Image, which a row needs"},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(RoomCleaning, LevelContract,
                         tbtest::breaksOf(shell::GameScene::LEVEL5, kBreaks), tbtest::breakName);
