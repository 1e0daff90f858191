#include "levels/dishCleaning.h"

#include "levels/LevelEntry.h"

void dishCleaning::fields(tb::Fields& f) {
    f("charater", charater);
    f("done", done);
    f("Lid", Lid);
    f("pointer", pointer);
    f("pointer1", pointer1);
    f("particle", particle);
    f("taphandle", taphandle);
    f("sinkWater", sinkWater);
    f("liquid", liquid);
    f("dirtyPlates", dirtyPlates);
    f("water", water);
}

void dishCleaning::unlock() {
    Lid->setActive(true);
}

void dishCleaning::afterUnlock() {
    pointer->setActive(true);
}

void registerDishCleaning() {
    registerLevel<dishCleaning>({
        .scene = GameScene::LEVEL8,
        .contract =
            [](const dishCleaning& level, ScreenContract& expect) {
                if (tb::GameObject* lid = expect.object("Lid", level.Lid))
                    expect.startsInactive(*lid, "Lid");
                if (tb::GameObject* hint = expect.object("pointer", level.pointer))
                    expect.startsInactive(*hint, "pointer");
            },
    });
}
