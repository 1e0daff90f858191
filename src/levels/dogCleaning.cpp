#include "levels/dogCleaning.h"

#include "levels/SceneContract.h"

tb::Ref<dogCleaning> dogCleaning::_instance;

dogCleaning& dogCleaning::instance() {
    return tb::classInstance(_instance);
}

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
    addLevelScript<dogCleaning>(GameScene::LEVEL6)
        .method("levelParticle", &dogCleaning::levelParticle);
    static bool contracted = false;
    if (std::exchange(contracted, true)) return;
    tb::Registry::global().addContract("dogCleaning", [](const tb::Component& c,
                                                         const auto& report) {
        checkLevelFrame(c, report);
        SceneContract expect(c, report);
        if (tb::GameObject* lock = expect.object("Lock", static_cast<const dogCleaning&>(c).Lock))
            expect.startsActive(*lock, "Lock");
    });
}
