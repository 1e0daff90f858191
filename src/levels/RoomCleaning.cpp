#include "levels/RoomCleaning.h"

#include "levels/LevelEntry.h"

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
    registerLevel<RoomCleaning>({
        .scene = GameScene::LEVEL5,
        .methods = [](auto& m) { m.method("levelParticle", &RoomCleaning::levelParticle); },
        .contract =
            [](const RoomCleaning& level, ScreenContract& expect) {
                if (tb::GameObject* lock = expect.object("Lock", level.Lock))
                    expect.startsActive(*lock, "Lock");
                // Dust that starts hidden would finish the level on its first frame.
                if (tb::GameObject* d = expect.object("dust", level.dust))
                    expect.startsActive(*d, "dust");
            },
    });
}
