#include "levels/dogCleaning.h"

#include "levels/LevelEntry.h"

void dogCleaning::fields(tb::Fields& f) {
    f("charater", charater);
    f("germs", germs);
    f("toolGrid", toolGrid);
    f("done", done);
    f("Lock", Lock);
    f("germScene", germScene);
    f("feedingScene", feedingScene);
    f("particle", particle);
}

void dogCleaning::levelParticle() {
    showlevelparticle(particle, {0, 0});
}

void dogCleaning::unlock() {
    Lock->setActive(false);
}

void registerDogCleaning() {
    registerLevel<dogCleaning>({
        .scene = GameScene::LEVEL6,
        .methods = [](auto& m) { m.method("levelParticle", &dogCleaning::levelParticle); },
        .contract =
            [](const dogCleaning& level, ScreenContract& expect) {
                if (tb::GameObject* lock = expect.object("Lock", level.Lock))
                    expect.startsActive(*lock, "Lock");
            },
    });
}
