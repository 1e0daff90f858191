#include "levels/dinnerTime.h"

#include "levels/LevelEntry.h"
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
    registerLevel<dinnerTime>({
        .scene = GameScene::LEVEL3,
        .contract =
            [](const dinnerTime& level, ScreenContract& expect) {
                if (tb::GameObject* lock = expect.object("Lock", level.Lock))
                    expect.startsActive(*lock, "Lock");
            },
    });
}
