/*
 * Runs the germ screen and its switch to the feeding screen. Each germ button hides its own germ,
 * and the tap that leaves none starts wait(), which swaps the screens. Registration joins these
 * buttons to the tool rows and routines, which carry grooming and feeding on their own.
 */
#include "levels/dogCleaning.h"

#include "levels/LevelEntry.h"
#include "levels/dogCleaning_rows.h"

namespace levels {

using namespace kit;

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

tb::Routine dogCleaning::wait() {
    co_await tb::wait(2);
    germScene->setActive(false);
    feedingScene->setActive(true);
    toolGrid->setActive(false);
}

void dogCleaning::unlock() {
    Lock->setActive(false);
}

namespace {

// One germ tapped away: it goes with a burst, and once none is left the feeding screen comes.
ButtonRow<dogCleaning> germRow(size_t i) {
    // The index is captured by value because the handler runs long after germRow has returned.
    return {germButton(i), [i](dogCleaning& l) {
                item(l.germs, i).setActive(false);
                l.showlevelparticle(l.particle, {0, 0});
                // Tested after the hide, so the last germ counts as gone; taps may come in any
                // order.
                if (allItemsHidden(l.germs, kGerms)) l.startRoutine(l.wait());
            }};
}

}  // namespace

void registerDogCleaning() {
    std::vector<ButtonRow<dogCleaning>> buttons;
    // Items 0 to 4 pair with buttons "germ1" to "germ5".
    for (size_t i = 0; i < kGerms; ++i) buttons.push_back(germRow(i));
    registerLevel<dogCleaning>({
        .scene = shell::GameScene::LEVEL6,
        .buttons = std::move(buttons),
        .rows = dogRows(),
        .toolSteps = dogToolSteps(),
        .methods =
            [](auto& m) {
                m.method("levelParticle", &dogCleaning::levelParticle)
                    .routine("wait", &dogCleaning::wait);
            },
        .contract = checkDogCleaning,
    });
}

}  // namespace levels
