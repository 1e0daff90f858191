// What --check knows about the dinner table: each way of breaking what its script and its tools
// rely on is reported with the path of the object at fault (the suite is level_contracts_test.cpp).
#include "screens/levels/LevelContract.h"

namespace {

// Pairs small edits of the level's scene text with the report each must cause: a row gives a case
// name, the fragment as it stands, its replacement and the expected message, while the
// shownAtStart and hiddenAtStart helpers build rows from a fragment and an object. Line breaks and
// indentation inside a raw string belong to the fragment, so reindenting a multi-line one changes
// it. One edit can break several rules, and its messages are then joined by newlines: giving a
// glass place a listener leaves 3 places and makes 2 shown tools. Sizes are reported after
// scaling: 100 x 130 becomes 75 x 98, so only the width misses 96.
const tbtest::SceneBreak kBreaks[] = {
    {"candle_mark_renamed", R"({ "name": "candleMark")", R"({ "name": "candleSpot")",
     "a row brings named \"candle\" onto an object named \"candleMark\", and the screen has none"},
    tbtest::shownAtStart("candle_mark_early", R"({ "name": "candleMark", "id": "candleMark",)",
                         "candlemark (candleMark)"),
    tbtest::shownAtStart("spoons_early", R"({ "name": "SpoonGrid", "id": "spoonGrid",)",
                         "SpoonGrid (SpoonGrid)"),
    tbtest::hiddenAtStart("lock_open", R"({ "name": "Lock", "id": "lock",)", "Lock (Lock)"),
    {"candle_early",
     R"({ "type": "Animator", "clip": "anim/dinner_arrive.json", "enabled": false })",
     R"({ "type": "Animator", "clip": "anim/dinner_arrive.json" })",
     "candle (candle): its Animator must start disabled"},
    {"candle_slow",
     R"({ "type": "Animator", "clip": "anim/dinner_arrive.json", "enabled": false })",
     R"({ "type": "Animator", "clip": "anim/dinner_flame.json", "enabled": false })",
     "candle (candle): its clip anim/dinner_flame.json must play once and bring it in within 1 s"},
    {"flame_already_flickering",
     R"({ "type": "Animator", "clip": "anim/dinner_flame.json", "enabled": false })",
     R"({ "type": "Animator", "clip": "anim/dinner_flame.json" })",
     "tool candle.obj1 (candleOnTable/candleFlame): its Animator must start disabled, a row "
     "switches it on"},
    {"three_chairs", R"("tag": "chair", "pos": [358, 0])", R"("pos": [358, 0])",
     "the screen has 3 chair tools (tagged \"chair\"); the table has 4 places"},
    {"three_places", R"({ "name": "tableSide4", "tag": "table",)", R"({ "name": "tableSide4",)",
     "the screen has 3 places tagged \"table\"; a table has 4"},
    {"chair_own_seats", R"("obj": "#seat3", "obj1": "#seats")",
     R"("obj": "#seat3", "obj1": "#glassMark")",
     "chair chairs/chair3: obj1 must be the seats every chair shares (seats)\n"
     "chair chairs/chair3: obj (seats/seat3) must be a child of obj1 (glassMark)"},
    {"two_chairs_one_seat", R"("obj": "#seat2")", R"("obj": "#seat1")",
     "chair chairs/chair2: obj (seats/seat1) is another chair's seat too"},
    tbtest::shownAtStart("seat_taken_at_start", R"({ "name": "seat2", "id": "seat2",)",
                         "chair chairs/chair2 seat (seats/seat2)"),
    {"fourth_chair_opens_nothing", R"("obj": "#seat4", "obj1": "#seats", "obj2": "#coverGrid")",
     R"("obj": "#seat4", "obj1": "#seats")",
     "tool chair4: field \"obj2\" names no object, which its rows need\n"
     "chair chairs/chair4: obj2 must be CoverGrid (CoverGrid), which the fourth chair opens"},
    {"salad_opens_the_spoons", R"("obj2": "#platesGrid")", R"("obj2": "#spoonGrid")",
     "salad (saladStep/salad): obj2 must be PlatesGrid (PlatesGrid), which the salad opens"},
    {"three_plate_places", R"({ "name": "plate", "pos": [-217, -71])",
     R"({ "name": "dish", "pos": [-217, -71])",
     "the screen has 3 places named \"plate\" (objects without a tool); a table has 4"},
    {"two_spoons_out", R"("id": "spoon2", "active": false,)", R"("id": "spoon2",)",
     "2 tools named \"spoon\" start shown (SpoonGrid/spoon, SpoonGrid/spoon); only one of a kind "
     "may be out at a time"},
    {"place_is_a_tool",
     R"({ "type": "Image", "sprite": "art/dinner/glass_place.svg", "raycastTarget": false, "color": [255, 255, 255, 0] },)",
     R"({ "type": "Image", "sprite": "art/dinner/glass_place.svg", "raycastTarget": false, "color": [255, 255, 255, 0] }, { "type": "ApplicatorListener" },)",
     "the screen has 3 places named \"glass\" (objects without a tool); a table has 4\n"
     "2 tools named \"glass\" start shown (GlassGrid/glass, glassMark/glass); only one of a kind "
     "may be out at a time\n"
     "glassMark/glass is a place and carries an ApplicatorListener; it would run the tool's rows "
     "too"},
    {"spoon_place_without_collider",
     R"({ "type": "Image", "sprite": "art/dinner/spoon_place.svg", "raycastTarget": false, "color": [255, 255, 255, 0] },
                           { "type": "BoxCollider2D" })",
     R"({ "type": "Image", "sprite": "art/dinner/spoon_place.svg", "raycastTarget": false, "color": [255, 255, 255, 0] })",
     "spoon (SpoonMark/spoon) has no BoxCollider2D or CircleCollider2D, so no tool can reach it\n"
     "spoon (SpoonMark/spoon) has no BoxCollider2D or CircleCollider2D"},
    {"glass_place_too_small", R"({ "name": "glass", "pos": [-155, 39], "size": [128, 168])",
     R"({ "name": "glass", "pos": [-155, 39], "size": [100, 130])",
     "glass (glassMark/glass) is 75 x 98 canvas px to reach; a child needs at least 96 x 96"},
    {"three_glasses", R"(, "#glass4"])", "]", "field \"glass\" has 3 items, needs 4"},
    {"cover_button_unbound",
     R"({ "name": "cover3", "pos": [-30, 0], "size": [110, 110],
          "components": [ { "type": "Image", "sprite": "art/dinner/button_cover_flowers.svg" },
                           { "type": "Button", "onClick": [{ "object": "#root", "call": "dinnerTime.onbtn" }] })",
     R"({ "name": "cover3", "pos": [-30, 0], "size": [110, 110],
          "components": [ { "type": "Image", "sprite": "art/dinner/button_cover_flowers.svg" },
                           { "type": "Button" })",
     "CoverGrid/cover3: its click is not bound to dinnerTime.onbtn on level3"},
};

}  // namespace

// Runs the LevelContract suite once for each case that breaksOf makes from the table for LEVEL3,
// so a new way of breaking the scene needs only a new row above and no new test body. GoogleTest
// puts the dinnerTime prefix before the suite's name, which keeps these cases apart from other
// instantiations of the same suite, and the prefix must therefore stay unique among them. The
// names that breakName returns become the last part of each test's name; GoogleTest requires them
// to be unique within this instantiation, not empty, and made only of ASCII letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(dinnerTime, LevelContract,
                         tbtest::breaksOf(shell::GameScene::LEVEL3, kBreaks), tbtest::breakName);
