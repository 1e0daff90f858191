#include "levels/toiletCleaning.h"

#include "levels/LevelEntry.h"

void toiletCleaning::fields(tb::Fields& f) {
    f("charater", charater);
    f("done", done);
    f("Lock", Lock);
    f("pointer", pointer);
    f("particle", particle);
    f("floorScene", floorScene);
    f("floordirt", floordirt);
    f("floorbtn", floorbtn);
    f("commodeHandle", commodeHandle);
    f("commodeHandlepopup", commodeHandlepopup);
    f("cleanWater", cleanWater);
    f("dirtyWater", dirtyWater);
    f("germs", germs);
}

void toiletCleaning::unlock() {
    Lock->setActive(false);
    pointer->setActive(true);
}

void registerToiletCleaning() {
    registerLevel<toiletCleaning>({
        .scene = GameScene::LEVEL7,
        .contract =
            [](const toiletCleaning& level, ScreenContract& expect) {
                if (tb::GameObject* lock = expect.object("Lock", level.Lock))
                    expect.startsActive(*lock, "Lock");
                if (tb::GameObject* hint = expect.object("pointer", level.pointer))
                    expect.startsInactive(*hint, "pointer");
            },
    });
}
