// What --check knows about the kitchen sink: each way of breaking what its script and its tools
// rely on is reported with the path of the object at fault (the suite is level_contracts_test.cpp).
#include "screens/levels/LevelContract.h"

namespace {

// Each row gives a test name, a piece of the scene's text, what replaces it, and the whole report
// expected. The raw strings carry the scene's own line breaks and indentation, so reformatting the
// scene means changing them too. Where one change breaks two rules, the expected text holds both
// lines, joined by a newline. In plates_skipped, sinkplate#3 names sinkplate#4 again, so the
// washing order runs 5, 4, 3, 4 and the fourth plate is the wrong one. Removing the suds leaves
// three children, numbered 0 to 2, so child 3 is gone.
const tbtest::SceneBreak kBreaks[] = {
    {"lid_not_the_lid", R"("Lid": "#lid")", R"("Lid": "#pointer1")",
     "the lid tool (Lid/sinkLid) must be Lid (pointer1) or inside it, which the opening shows"},
    {"lid_hints_the_tap", R"("Hand": "#pointer", "obj1": "#bottle")",
     R"("Hand": "#pointer1", "obj1": "#bottle")",
     "sinkLid's Hand names pointer1, not pointer, the hint it puts away"},
    {"lid_in_place_from_the_start", R"("sprite": "art/dishes/plug_in.svg", "enabled": false)",
     R"("sprite": "art/dishes/plug_in.svg")",
     "sinkLid (sinkLid): its Image must start disabled, a row switches it on"},
    {"the_lids_place_is_a_tool",
     R"({ "name": "sinkLid", "id": "drain", "pos": [-82, -242], "size": [110, 90],
      "components": [ { "type": "Image", "sprite": "art/dishes/plug_in.svg", "enabled": false, "raycastTarget": false },
                      { "type": "BoxCollider2D", "size": [110, 100] } ] },)",
     R"({ "name": "sinkLid", "id": "drain", "pos": [-82, -242], "size": [110, 100],
      "components": [ { "type": "Image", "sprite": "art/dishes/plug_in.svg", "enabled": false, "raycastTarget": false },
                      { "type": "BoxCollider2D", "size": [110, 100] }, { "type": "ApplicatorListener" } ] },)",
     "every object named \"sinkLid\" is a tool; the sinkLid needs a place of that name to go, "
     "with no tool on it\n"
     "a row brings named \"sinkLid\" onto an object named \"sinkLid\", and the screen has none"},
    {"liquid_in_the_sink_from_the_start", R"("sprite": "art/dishes/liquid.svg", "enabled": false)",
     R"("sprite": "art/dishes/liquid.svg")",
     "tool liquid#2.obj (liquid): its Image must start disabled, a row switches it on"},
    {"tap_handle_working_from_the_start", R"({ "type": "Button", "enabled": false,)",
     R"({ "type": "Button",)",
     "tool liquid#2.obj2 (taphandle): its Button must start disabled, a row switches it on"},
    {"tap_handle_renamed", R"({ "name": "taphandle", "id": "taphandle")",
     R"({ "name": "tapHandle", "id": "taphandle")", "the screen has no button named \"taphandle\""},
    {"water_running_from_the_start", R"("playOnAwake": false, "loop": true, "duration": 1,
                        "rate": 150)",
     R"("playOnAwake": true, "loop": true, "duration": 1,
                        "rate": 150)",
     "water (water) must not play on awake: the tap starts it"},
    {"two_dirty_plates_one_sink_plate", R"("obj": "#sink2", "obj1": "#dishCleaner")",
     R"("obj": "#sink1", "obj1": "#dishCleaner")",
     "dirtyplate#2 (dirtyPlates/dirtyplate).obj names sinkPlates/sinkplate, which another dirty "
     "plate shows already"},
    {"dirty_plate_with_a_round_collider",
     R"({ "type": "Image", "sprite": "art/dishes/plate.svg" }, { "type": "BoxCollider2D" },)",
     R"({ "type": "Image", "sprite": "art/dishes/plate.svg" }, { "type": "CircleCollider2D" },)",
     "tool dirtyplate#1 (dirtyPlates/dirtyplate) has no BoxCollider2D, which a row needs"},
    {"sink_plate_ready_from_the_start",
     R"({ "type": "ApplicatorListener", "enabled": false, "obj": "#sink2")",
     R"({ "type": "ApplicatorListener", "obj": "#sink2")",
     "tool sinkplate#4.obj (sinkPlates/sinkplate): its ApplicatorListener must start disabled, a "
     "row switches it on\n"
     "sinkplate#3 (sinkPlates/sinkplate): its ApplicatorListener must start disabled"},
    {"plates_skipped", R"("obj": "#sink2", "obj1": "#sink3")",
     R"("obj": "#sink4", "obj1": "#sink3")",
     "plate 4 to wash is sinkplate#4 (sinkPlates/sinkplate): every sink plate's obj must name the "
     "next one, so "
     "all 5 come forward"},
    {"sink_plate_without_its_scrubbed_look",
     R"(
            { "name": "suds", "active": false, "size": [120, 120],
              "components": [ { "type": "Image", "sprite": "art/dishes/suds.svg", "raycastTarget": false } ],
              "children": [
                { "name": "rinseHint", "pos": [50, -50], "size": [120, 120],
                  "components": [ { "type": "Image", "sprite": "art/common/pointer.svg", "color": [255, 255, 255, 0], "raycastTarget": false },
                                  { "type": "Animator", "clip": "anim/dishes_hint_rinse.json" } ] } ] },)",
     "", "tool sinkplate#1 (sinkPlates/sinkplate) has 3 children; a row needs a child 3"},
    {"sponge_keeps_plates_elsewhere", R"({ "type": "ApplicatorListener", "obj": "#sinkPlates" },)",
     R"({ "type": "ApplicatorListener", "obj": "#washingPlace" },)",
     "dishCleaner's obj names washingPlace, not sinkPlates, the group of the sink plates, so a "
     "scrubbed plate stays one of them"},
    {"last_plate_brings_nothing", R"("obj": "#sink5", "obj1": "#sink1")",
     R"("obj": "#washingPlace", "obj1": "#sink1")",
     "tool sinkplate#1.obj (washingPlace) has no ApplicatorListener, which a row switches on\n"
     "tool sinkplate#1.obj (washingPlace) has no BoxCollider2D or CircleCollider2D"},
    tbtest::shownAtStart("water_in_the_sink_from_the_start",
                         R"({ "name": "sinkWater", "id": "sinkWater",)", "sinkWater (sinkWater)"),
};

}  // namespace

// Runs the shared LevelContract suite once for each row above, against the scene of LEVEL8, so a
// new way of breaking the sink needs a new row and no new test body. GoogleTest wants the names of
// a suite's cases to be unique and made of letters, digits and underscores, which is why the rows'
// names are written that way. The prefix dishCleaning has to differ from the prefix of any other
// instantiation of LevelContract. A reworded message in the checker has to be reworded in its row
// as well.
INSTANTIATE_TEST_SUITE_P(dishCleaning, LevelContract,
                         tbtest::breaksOf(shell::GameScene::LEVEL8, kBreaks), tbtest::breakName);
