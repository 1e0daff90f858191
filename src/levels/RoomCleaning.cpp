/*
 * Finishes the room level by polling: the cloth's row hides the dust, and everyFrame, finding it
 * inactive, starts the completion routine. unlock only takes the Lock object away, while
 * registration ties script, rows and bag routine to LEVEL5.
 */
#include "levels/RoomCleaning.h"

#include "levels/LevelEntry.h"
#include "levels/RoomCleaning_rows.h"

namespace levels {

using namespace kit;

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
    // In the hierarchy: dust put away with whatever holds it counts as gone as well.
    if (!dust->activeInHierarchy()) startRoutine(complete());
}

void registerRoomCleaning() {
    // With no .buttons given, the level's own table stays empty.
    registerLevel<RoomCleaning>({
        .scene = shell::GameScene::LEVEL5,
        .rows = roomRows(),
        .toolSteps = roomToolSteps(),
        .methods = [](auto& m) { m.method("levelParticle", &RoomCleaning::levelParticle); },
        .contract = checkRoomCleaning,
    });
}

}  // namespace levels
