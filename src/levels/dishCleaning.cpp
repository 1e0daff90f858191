#include "levels/dishCleaning.h"

#include "levels/SceneContract.h"

tb::Ref<dishCleaning> dishCleaning::_instance;

dishCleaning& dishCleaning::instance() {
    return tb::classInstance(_instance);
}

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
    addLevelScript<dishCleaning>(GameScene::LEVEL8);
    static bool contracted = false;
    if (std::exchange(contracted, true)) return;
    tb::Registry::global().addContract(
        "dishCleaning", [](const tb::Component& c, const auto& report) {
            checkLevelFrame(c, report);
            const auto& level = static_cast<const dishCleaning&>(c);
            SceneContract expect(c, report);
            if (tb::GameObject* lid = expect.object("Lid", level.Lid))
                expect.startsInactive(*lid, "Lid");
            if (tb::GameObject* hint = expect.object("pointer", level.pointer))
                expect.startsInactive(*hint, "pointer");
        });
}
