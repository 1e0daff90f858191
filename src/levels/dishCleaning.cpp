#include "levels/dishCleaning.h"

#include "levels/LevelEntry.h"
#include "levels/dishCleaning_rows.h"
#include "shell/SoundManager.h"

namespace levels {

using namespace kit;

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

tb::Routine dishCleaning::liquidDisappear() {
    // The liquid thins out a step each second as the water runs in.
    static constexpr uint8_t kFades[] = {200, 150, 100, 50, 0};
    co_await tb::wait(2);
    for (const uint8_t alpha : kFades) {
        setAlpha(*liquid, alpha);
        co_await tb::wait(1);
    }
    liquid->setActive(false);
    co_await tb::wait(5);
    dirtyPlates->setActive(true);
}

void dishCleaning::stopWater() {
    water->stop();
}

namespace {

void turnTapOn(dishCleaning& l) {
    shell::SoundManager::instance().waterFilling->play();
    enableAnimator(l.taphandle);
    l.sinkWater->setActive(true);
    l.pointer1->setActive(false);
    l.water->play();
    l.startRoutine(l.liquidDisappear());
}

}  // namespace

void registerDishCleaning() {
    registerLevel<dishCleaning>({
        .scene = shell::GameScene::LEVEL8,
        .buttons = {{"taphandle", turnTapOn}},
        .rows = dishRows(),
        .toolSteps = dishToolSteps(),
        .methods =
            [](auto& m) {
                m.method("stopWater", &dishCleaning::stopWater)
                    .routine("liquidDisappear", &dishCleaning::liquidDisappear);
            },
        .contract = checkDishCleaning,
    });
}

}  // namespace levels
