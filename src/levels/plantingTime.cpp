#include "levels/plantingTime.h"

#include "levels/LevelEntry.h"

void plantingTime::fields(tb::Fields& f) {
    f("charater", charater);
    f("broomshovel", broomshovel);
    f("done", done);
    f("particle", particle);
    f("shovelParticle", shovelParticle);
    f("showerParticle", showerParticle);
}

void plantingTime::unlock() {
    enableAnimator(broomshovel);
}

void registerPlantingTime() {
    registerLevel<plantingTime>({
        .scene = GameScene::LEVEL4,
        .contract =
            [](const plantingTime& level, ScreenContract& expect) {
                if (tb::GameObject* b = expect.object("broomshovel", level.broomshovel))
                    expect.startsDisabled(*b, "Animator", "broomshovel");
            },
    });
}
