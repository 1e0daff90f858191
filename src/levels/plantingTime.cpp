/*
 * Gives the planting level's tools the calls that start and stop its two sprays. The shovel and
 * can rows start a spray on contact with the hole, and their drag-end rows stop it. The order of
 * the tools and the progress of each come from the registered rows and tool steps.
 */
#include "levels/plantingTime.h"

#include "levels/LevelEntry.h"
#include "levels/plantingTime_rows.h"

namespace levels {

using namespace kit;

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

void plantingTime::shovel() {
    shovelParticle->play();
}

void plantingTime::shovell() {
    shovelParticle->stop();
}

void plantingTime::shower() {
    showerParticle->play();
}

// The scene contract requires a looping spray, so the water would keep pouring without this call.
void plantingTime::showerStop() {
    showerParticle->stop();
}

void registerPlantingTime() {
    registerLevel<plantingTime>({
        .scene = shell::GameScene::LEVEL4,
        .rows = plantingRows(),
        .toolSteps = plantingToolSteps(),
        .methods =
            [](auto& m) {
                m.method("shovel", &plantingTime::shovel)
                    .method("shovell", &plantingTime::shovell)
                    .method("shower", &plantingTime::shower)
                    .method("showerStop", &plantingTime::showerStop);
            },
        .contract = checkPlantingTime,
    });
}

}  // namespace levels
