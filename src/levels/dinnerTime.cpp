#include "levels/dinnerTime.h"

#include "levels/LevelEntry.h"
#include "levels/dinnerTime_rows.h"
#include "shell/SoundManager.h"

namespace levels {

using namespace kit;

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
    shell::SoundManager::instance().PlayOrderSound();
}

void dinnerTime::choose(const std::vector<tb::Ref<tb::GameObject>>& set, size_t i) {
    // A set with a missing item stops here, before the burst.
    showOnly(set, i, kVariants);
    showlevelparticle(particle, {0, 0});
}

void registerDinnerTime() {
    using Set = std::vector<tb::Ref<tb::GameObject>> dinnerTime::*;
    std::vector<ButtonRow<dinnerTime>> buttons;
    const std::pair<const char*, Set> kinds[] = {{"cover", &dinnerTime::cover},
                                                 {"glass", &dinnerTime::glass},
                                                 {"spoon", &dinnerTime::spoon}};
    for (const auto& entry : kinds) {
        // Named rather than bound: clang 14 cannot capture a structured binding in a lambda.
        const char* kind = entry.first;
        const Set set = entry.second;
        for (size_t i = 0; i < kVariants; ++i) {
            const bool praised = std::string(kind) == "cover" && i == 2;
            // Copied by an init-capture: clang 14 cannot capture a structured binding by name.
            buttons.push_back(
                {kind + std::to_string(i + 1), [set = set, i, praised](dinnerTime& l) {
                     l.choose(l.*set, i);
                     // Only this one cover is praised; the other eleven stay quiet.
                     if (praised) shell::SoundManager::instance().PlayGoodJobSound();
                 }});
        }
    }
    buttons.push_back({"coverdoneButton", [](dinnerTime& l) {
                           l.CoverGrid->setActive(false);
                           enableAnimator(l.candle);
                           l.candlemark->setActive(true);
                       }});
    buttons.push_back({"platedoneButton", [](dinnerTime& l) {
                           l.PlatesGrid->setActive(false);
                           l.SpoonGrid->setActive(true);
                           l.SpoonMark->setActive(true);
                       }});
    buttons.push_back({"spoondoneButton", [](dinnerTime& l) {
                           l.SpoonGrid->setActive(false);
                           l.GlassGrid->setActive(true);
                           l.glassMark->setActive(true);
                       }});
    // However many places were laid, the table is done.
    buttons.push_back({"glassdoneButton", [](dinnerTime& l) {
                           l.GlassGrid->setActive(false);
                           shell::SoundManager::instance().PlaydoneSound();
                           l.startRoutine(l.complete());
                       }});

    registerLevel<dinnerTime>({
        .scene = shell::GameScene::LEVEL3,
        .buttons = std::move(buttons),
        .rows = dinnerRows(),
        .contract = checkDinnerTime,
    });
}

}  // namespace levels
