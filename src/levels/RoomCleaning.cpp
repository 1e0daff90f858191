#include "levels/RoomCleaning.h"

#include "levels/SceneContract.h"

tb::Ref<RoomCleaning> RoomCleaning::_instance;

RoomCleaning& RoomCleaning::instance() {
    return tb::classInstance(_instance);
}

void RoomCleaning::fields(tb::Fields& f) {
    f("charater", charater);
    f("done", done);
    f("Lock", Lock);
    f("dust", dust);
    f("particle", particle);
}

void RoomCleaning::levelParticle() {
    showlevelparticle(particle, {0, 0});
}

void RoomCleaning::unlock() {
    Lock->setActive(false);
}

void RoomCleaning::everyFrame() {
    if (!dust->activeSelf()) startRoutine(complete());
}

void registerRoomCleaning() {
    addLevelScript<RoomCleaning>(GameScene::LEVEL5)
        .method("levelParticle", &RoomCleaning::levelParticle);
    static bool contracted = false;
    if (std::exchange(contracted, true)) return;
    tb::Registry::global().addContract(
        "RoomCleaning", [](const tb::Component& c, const auto& report) {
            checkLevelFrame(c, report);
            const auto& level = static_cast<const RoomCleaning&>(c);
            SceneContract expect(c, report);
            if (tb::GameObject* lock = expect.object("Lock", level.Lock))
                expect.startsActive(*lock, "Lock");
            // Dust that starts hidden would finish the level on its first frame.
            if (tb::GameObject* d = expect.object("dust", level.dust))
                expect.startsActive(*d, "dust");
        });
}
