/*
 * Wires the toilet level's two buttons to its objects and registers it as LEVEL7, together with
 * the tools' rows and steps. Unlocking swaps the cover for the hint; the floor button then opens
 * the cleaning screen, and the flush button starts the timed ending that shows the completion
 * panel.
 */
#include "levels/toiletCleaning.h"

#include "levels/LevelEntry.h"
#include "levels/toiletCleaning_rows.h"
#include "shell/SoundManager.h"

namespace levels {

using namespace kit;

// charater, done and particle are inherited; the other fields are declared by this class.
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

tb::Routine toiletCleaning::flushing() {
    co_await tb::wait(1);
    dirtyWater->setActive(false);
    germs->setActive(false);
    co_await tb::wait(2);
    // The flush button lies inside this popup, so it leaves the screen here, 3 s after the press.
    commodeHandlepopup->setActive(false);
    cleanWater->setActive(true);
    co_await tb::wait(4);
    shell::SoundManager::instance().PlaydoneSound();
    co_await tb::wait(1);
    done->setActive(true);
}

void registerToiletCleaning() {
    registerLevel<toiletCleaning>({
        .scene = shell::GameScene::LEVEL7,
        .buttons = {{"floorButton",
                     [](toiletCleaning& l) {
                         l.floorScene->setActive(true);
                         l.floordirt->setActive(false);
                         // The hint that unlock() showed has served its purpose once the floor
                         // screen opens.
                         l.pointer->setActive(false);
                         l.floorbtn->setActive(false);
                     }},
                    {"handle",
                     [](toiletCleaning& l) {
                         // The contract expects this Animator disabled at the start, so the handle
                         // first moves here.
                         enableAnimator(l.commodeHandle);
                         // Started on the level, not on the button, because the routine hides the
                         // popup holding that button midway.
                         l.startRoutine(l.flushing());
                     }}},
        .rows = toiletRows(),
        .toolSteps = toiletToolSteps(),
        .methods = [](auto& m) { m.routine("flushing", &toiletCleaning::flushing); },
        .contract = checkToiletCleaning,
    });
}

}  // namespace levels
