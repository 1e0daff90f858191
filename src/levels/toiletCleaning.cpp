#include "levels/toiletCleaning.h"

#include "levels/SceneContract.h"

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
    addLevelScript<toiletCleaning>(GameScene::LEVEL7);
    static bool contracted = false;
    if (std::exchange(contracted, true)) return;
    tb::Registry::global().addContract(
        "toiletCleaning", [](const tb::Component& c, const auto& report) {
            checkLevelFrame(c, report);
            const auto& level = static_cast<const toiletCleaning&>(c);
            SceneContract expect(c, report);
            if (tb::GameObject* lock = expect.object("Lock", level.Lock))
                expect.startsActive(*lock, "Lock");
            if (tb::GameObject* hint = expect.object("pointer", level.pointer))
                expect.startsInactive(*hint, "pointer");
        });
}
