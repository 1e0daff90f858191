#include "levels/dinnerTime.h"

#include "levels/SceneContract.h"
#include "shell/SoundManager.h"

void dinnerTime::fields(tb::Fields& f) {
    f("charater", charater);
    f("cover", cover);
    f("spoon", spoon);
    f("glass", glass);
    f("CoverGrid", CoverGrid);
    f("SpoonGrid", SpoonGrid);
    f("GlassGrid", GlassGrid);
    f("PlatesGrid", PlatesGrid);
    f("candlemark", candlemark);
    f("SpoonMark", SpoonMark);
    f("glassMark", glassMark);
    f("candle", candle);
    f("Lock", Lock);
    f("done", done);
    f("particle", particle);
}

void dinnerTime::unlock() {
    Lock->setActive(false);
    SoundManager::instance().PlayOrderSound();
}

void registerDinnerTime() {
    addLevelScript<dinnerTime>(GameScene::LEVEL3);
    static bool contracted = false;
    if (std::exchange(contracted, true)) return;
    tb::Registry::global().addContract("dinnerTime", [](const tb::Component& c,
                                                        const auto& report) {
        checkLevelFrame(c, report);
        SceneContract expect(c, report);
        if (tb::GameObject* lock = expect.object("Lock", static_cast<const dinnerTime&>(c).Lock))
            expect.startsActive(*lock, "Lock");
    });
}
