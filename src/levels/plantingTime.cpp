#include "levels/plantingTime.h"

#include "levels/SceneContract.h"

tb::Ref<plantingTime> plantingTime::_instance;

plantingTime& plantingTime::instance() {
    return tb::classInstance(_instance);
}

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
    addLevelScript<plantingTime>(GameScene::LEVEL4);
    static bool contracted = false;
    if (std::exchange(contracted, true)) return;
    tb::Registry::global().addContract(
        "plantingTime", [](const tb::Component& c, const auto& report) {
            checkLevelFrame(c, report);
            SceneContract expect(c, report);
            if (tb::GameObject* b =
                    expect.object("broomshovel", static_cast<const plantingTime&>(c).broomshovel))
                expect.startsDisabled(*b, "Animator", "broomshovel");
        });
}
