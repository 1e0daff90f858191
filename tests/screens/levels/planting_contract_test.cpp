// What --check knows about the garden bed: each way of breaking what its script, its tools'
// rows and their delayed steps rely on is reported with the path of the object at fault (the
// suite is level_contracts_test.cpp).
#include "screens/levels/LevelContract.h"

namespace {

const tbtest::SceneBreak kBreaks[] = {
    {"hole_renamed", R"({ "name": "hole", "id": "hole")", R"({ "name": "pit0", "id": "hole")",
     "a row brings named \"shovell\" onto an object named \"hole\", and the screen has none\n"
     "a row brings named \"plantSeed\" onto an object named \"hole\", and the screen has none\n"
     "a row brings named \"shower\" onto an object named \"hole\", and the screen has none\n"
     "the screen has no object named \"hole\""},
    {"hole_shown_at_start", R"("sprite": "art/planting/hole.svg", "enabled": false,)",
     R"("sprite": "art/planting/hole.svg",)",
     "hole (hole): its Image must start disabled, a row switches it on"},
    {"hole_without_collider",
     R"("raycastTarget": false },
                      { "type": "BoxCollider2D", "size": [180, 100], "offset": [0, -6] } ],
      "children": [
        { "name": "heap")",
     R"("raycastTarget": false } ],
      "children": [
        { "name": "heap")",
     "hole (hole) has no BoxCollider2D or CircleCollider2D, so no tool can reach it"},
    tbtest::hiddenAtStart("leaves_hidden", R"({ "name": "dirt", "id": "dirt",)", "dirt (dirt)"),
    {"three_plant_pictures",
     R"(
            { "name": "sprout", "active": false, "pos": [0, 148], "size": [200, 360],
              "components": [ { "type": "Image", "sprite": "art/planting/sprout.svg", "raycastTarget": false },
                              { "type": "Animator", "clip": "anim/planting_grow.json" },
                              { "type": "AudioSource", "clip": "sound/planting_grow.ogg", "playOnAwake": true } ] },)",
     "", "tool shower.obj (hole/plant) has 3 children; a row needs a child 3"},
    tbtest::shownAtStart("bud_shown_at_start", R"({ "name": "bud",)",
                         "plant picture 2 (hole/plant/bud)"),
    {"broom_awake", R"("clip": "anim/planting_broomshovel.json", "enabled": false)",
     R"("clip": "anim/planting_broomshovel.json")",
     "broomshovel (broomshovel): its Animator must start disabled"},
    {"shovel_comes_at_once", R"("clip": "anim/planting_shovel_in.json", "enabled": false)",
     R"("clip": "anim/planting_shovel_in.json")",
     "tool broom.obj3 (broomshovel/shovell): its Animator must start disabled, a row switches it "
     "on"},
    {"shovel_locked", R"({ "type": "ApplicatorListener", "obj": "#pit")",
     R"({ "type": "ApplicatorListener", "enabled": false, "obj": "#pit")",
     "shovell (broomshovel/shovell): its ApplicatorListener must start enabled"},
    {"shovel_renamed", R"({ "name": "shovell", "id": "shovell")",
     R"({ "name": "shovel", "id": "shovell")",
     "a row needs a tool named \"shovell\" (an object with an ApplicatorListener), and the screen "
     "has none\n"
     "a drag row needs a tool named \"shovell\", and the screen has none"},
    {"shovel_without_heap", R"("obj": "#pit", "obj1": "#heap",)", R"("obj": "#pit",)",
     "tool shovell: field \"obj1\" names no object, which its rows need"},
    {"seed_never_comes", R"("obj": "#pit", "obj1": "#heap", "obj2": "#plantSeed")",
     R"("obj": "#pit", "obj1": "#heap", "obj2": "#bee")",
     "shovell's obj2 must be plantSeed (plantSeed), which only the shovell brings in\n"
     "tool shovell.obj2 (bee): its Animator must start disabled, a row switches it on"},
    {"can_without_arrival",
     R"({ "type": "Animator", "clip": "anim/planting_can_in.json", "enabled": false },)", "",
     "tool plantSeed.obj2 (shower) has no Animator, which a row switches on"},
    {"butterfly_out_early", R"("sprite": "art/planting/butterfly.svg", "enabled": false,)",
     R"("sprite": "art/planting/butterfly.svg",)",
     "tool shower.obj1 (butterfly): its Image must start disabled, a row switches it on"},
    {"spray_at_start",
     R"("playOnAwake": false, "loop": true, "duration": 1,
                                "rate": 30)",
     R"("loop": true, "duration": 1,
                                "rate": 30)",
     "shovelParticle (broomshovel/shovell/spray) must not play on awake: a stroke starts it"},
    {"water_runs_dry", R"("playOnAwake": false, "loop": true, "duration": 1,
                            "rate": 60)",
     R"("playOnAwake": false, "duration": 1,
                            "rate": 60)",
     "showerParticle (shower/water) must loop: it plays until the child lets go"},
    {"no_water", R"(, "showerParticle": "#water")", "",
     "field \"showerParticle\" names no particle system"},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(plantingTime, LevelContract,
                         tbtest::breaksOf(shell::GameScene::LEVEL4, kBreaks), tbtest::breakName);
