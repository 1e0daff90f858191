// What --check knows about the dog screen: each way of breaking what its script, its rows and
// its routines rely on is reported with the path of the object at fault (the suite is
// level_contracts_test.cpp).
#include "screens/levels/LevelContract.h"

namespace {

const tbtest::SceneBreak kBreaks[] = {
    {"germ_renamed", R"("name": "germ2", "id": "germ2")", R"("name": "germTwo", "id": "germ2")",
     "the screen has no button named \"germ2\""},
    {"germs_out_of_order", R"("#germ3", "#germ4")", R"("#germ4", "#germ3")",
     "germs item 2 (germScene/germ4) must be the button \"germ3\" or hold it, so the button goes "
     "with its germ\n"
     "germs item 3 (germScene/germ3) must be the button \"germ4\" or hold it, so the button goes "
     "with its germ"},
    {"four_germs", R"(, "#germ5"])", "]", "field \"germs\" has 4 items, needs 5"},
    tbtest::hiddenAtStart("germ_hidden", R"("name": "germ1", "id": "germ1",)",
                          "germs item 0 (germScene/germ1)"),
    tbtest::shownAtStart("kitchen_at_start", R"("name": "feedingScene", "id": "feedingScene",)",
                         "feedingScene (feedingScene)"),
    {"no_germ_screen", R"("germScene": "#germScene", )", "", "field \"germScene\" names no object"},
    {"tissue_locked", R"({ "type": "ApplicatorListener", "obj": "#sponge" })",
     R"({ "type": "ApplicatorListener", "enabled": false, "obj": "#sponge" })",
     "tissue (toolGrid/tissue): its ApplicatorListener must start enabled"},
    {"sponge_free", R"({ "type": "ApplicatorListener", "enabled": false, "obj": "#collar" })",
     R"({ "type": "ApplicatorListener", "obj": "#collar" })",
     "tool tissue.obj (toolGrid/sponge): its ApplicatorListener must start disabled, a row "
     "switches it on"},
    {"chain_skips_the_sponge", R"("obj": "#sponge" })", R"("obj": "#collar" })",
     "tissue's obj must be the sponge, the next tool of the grooming chain"},
    tbtest::shownAtStart("finished_at_start", R"({ "name": "finished",)",
                         "tissue's finished mark (toolGrid/tissue/finished)"),
    {"tissue_without_mark",
     R"("obj": "#sponge" },
                          { "type": "ReadyLook" } ],
          "children": [
            { "name": "finished", "active": false, "pos": [34, 34], "size": [56, 56],
              "components": [ { "type": "Image", "sprite": "art/dog/tick.svg", "raycastTarget": false } ] } ] },)",
     R"("obj": "#sponge" },
                          { "type": "ReadyLook" } ] },)",
     "tool tissue (toolGrid/tissue) has 0 children; a row needs a child 0"},
    tbtest::shownAtStart("shovel_loaded_at_start", R"({ "name": "load1",)",
                         "shovel child 0 (toolGrid/shovel/load1)"),
    {"bin_already_moving", R"("clip": "anim/dog_bin.json", "enabled": false)",
     R"("clip": "anim/dog_bin.json")",
     "tool shovel.obj (germScene/bin): its Animator must start disabled, a row switches it on"},
    {"shovel_without_bin", R"({ "type": "ApplicatorListener", "obj": "#bin" })",
     R"({ "type": "ApplicatorListener" })",
     "tool shovel: field \"obj\" names no object, which its rows need"},
    {"water_at_start", R"("sprite": "art/dog/water_in.svg", "enabled": false,)",
     R"("sprite": "art/dog/water_in.svg",)",
     "tool bottle.obj1 child 0 (feedingScene/water/waterIn): its Image must start disabled, a row "
     "switches it on"},
    {"no_hint", R"(, "Hand": "#hand")", "",
     "tool bottle: field \"Hand\" names no object, which its rows need"},
    tbtest::shownAtStart("hint_at_start", R"("name": "Hand", "id": "hand",)",
                         "bottle.Hand (feedingScene/Hand)"),
    tbtest::shownAtStart("food_at_start", R"("name": "kibble", "id": "kibble",)",
                         "pack.obj1 (feedingScene/feedbowl/kibble)"),
    tbtest::shownAtStart("pouring_at_start", R"("name": "bottlePouring", "id": "bottlePouring",)",
                         "bottle.obj (feedingScene/bottlePouring)"),
    tbtest::shownAtStart("dog_eating_at_start", R"("name": "dogEating", "id": "dogEating",)",
                         "pack.obj2 (feedingScene/dogEating)"),
    {"mud_tagged_dirt", R"({ "name": "dirt", "id": "mud", "pos")",
     R"({ "name": "dirt", "id": "mud", "tag": "dirt", "pos")",
     "germScene/dirtydog/dirt must not carry the tag \"dirt\": the fridge's sponge row would act "
     "on it"},
    {"nose_too_small", R"({ "name": "nosy", "id": "nosy", "pos": [0, 45], "size": [110, 100])",
     R"({ "name": "nosy", "id": "nosy", "pos": [0, 45], "size": [80, 80])",
     "nosy (germScene/dirtydog/nosy) is 80 x 80 canvas px to reach; a child needs at least 96 x "
     "96"},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(dogCleaning, LevelContract,
                         tbtest::breaksOf(shell::GameScene::LEVEL6, kBreaks), tbtest::breakName);
