#include "levels/Repairing.h"

#include "levels/LevelEntry.h"
#include "levels/Repairing_rows.h"
#include "shell/SoundManager.h"
#include "toolkit/Counted.h"

namespace levels {

using namespace kit;

namespace {

// Two nails, two strokes each.
constexpr int kStrokes = 4;
// How far the hammer turns to strike, and how long each part of a stroke takes.
constexpr float kSwingDegrees = 40;
constexpr float kSwingSeconds = 0.3f;
constexpr double kStrokeSeconds = 0.5;
}  // namespace

void Repairing::fields(tb::Fields& f) {
    f("charater", charater);
    f("nailSprites", nailSprites);
    f("wood", wood);
    f("done", done);
    f("hammer", hammer);
    f("NailPlaced", NailPlaced);
    f("popUP", popUP);
    f("paint", paint);
    f("hammerEndPoint", hammerEndPoint);
    f("hammerEndPoint1", hammerEndPoint1);
    f("paintEndPoint", paintEndPoint);
    f("particle", particle);
    f("hammerCounter", hammerCounter);
}

void Repairing::unlock() {
    enableAnimator(wood);
}

void Repairing::hammerHitting() {
    // Off during the swing, so a second quick tap cannot count as another stroke.
    enableButton(hammer, false);
    RotateAction(hammer, kSwingDegrees, kSwingSeconds, tb::Ease::linear);
    invoke("afterHittingHammer", kStrokeSeconds);
}

namespace {

using NailStep = Counted<std::function<void(Repairing&)>>;

// Hides and shows nail pictures by their index in nailSprites, in that order.
std::function<void(Repairing&)> nails(std::vector<size_t> hide, std::vector<size_t> show) {
    return [hide, show](Repairing& l) {
        for (size_t i : hide) item(l.nailSprites, i).setActive(false);
        for (size_t i : show) item(l.nailSprites, i).setActive(true);
    };
}

// The level script calls one of its methods by name, that many seconds on.
std::function<void(Repairing&)> invokeLater(const char* method, double seconds) {
    return [=](Repairing& l) { l.invoke(method, seconds); };
}

// What each stroke does to the nails, by the stroke's number: the first nail goes in halfway and
// then flush, the hammer moves on, the second nail does the same, and the hammer leaves.
const std::vector<NailStep>& nailSteps() {
    static const std::vector<NailStep> table = {
        {1, false, {nails({0}, {1})}},
        {2, false, {nails({1}, {2, 3}), invokeLater("hammerGoOut", 0.5)}},
        {3, false, {nails({4}, {5})}},
        {4,
         false,
         {nails({5}, {6}), invokeLater("hammerGoOut1", 0.5), invokeLater("backtoMain", 2),
          [](Repairing& l) {
              l.showlevelparticle(l.particle, {0, 0});
          }}},
    };
    return table;
}

}  // namespace

void Repairing::afterHittingHammer() {
    if (const NailStep* step = stepFor(nailSteps(), hammerCounter))
        for (const auto& s : step->steps) s(*this);
    if (hammerCounter <= kStrokes) {
        enableButton(hammer);
        hammer->setWorldEuler({0, 0, 0});
    }
}

void Repairing::hammerGoOut() {
    MoveAction(hammer, hammerEndPoint, 0.8f, tb::Ease::linear);
}

void Repairing::hammerGoOut1() {
    MoveAction(hammer, hammerEndPoint1, 0.8f, tb::Ease::linear);
}

void Repairing::backtoMain() {
    NailPlaced->setActive(true);
    popUP->setActive(false);
    invoke("PaintComes", 0.5);
}

void Repairing::PaintComes() {
    MoveAction(paint, paintEndPoint, 0.8f, tb::Ease::linear);
}

void Repairing::finalPage() {
    startRoutine(complete());
}

void registerRepairing() {
    registerLevel<Repairing>({
        .scene = shell::GameScene::LEVEL1,
        .buttons = {{"hammer",
                     [](Repairing& l) {
                         // Four strokes drive both nails in; the button stays on afterwards but
                         // strikes nothing.
                         if (l.hammerCounter > kStrokes - 1) return;
                         shell::SoundManager::instance().PlayHammerSound();
                         ++l.hammerCounter;
                         l.hammerHitting();
                     }}},
        .rows = doghouseRows(),
        .methods =
            [](auto& m) {
                m.method("hammerHitting", &Repairing::hammerHitting)
                    .method("afterHittingHammer", &Repairing::afterHittingHammer)
                    .method("hammerGoOut", &Repairing::hammerGoOut)
                    .method("hammerGoOut1", &Repairing::hammerGoOut1)
                    .method("backtoMain", &Repairing::backtoMain)
                    .method("PaintComes", &Repairing::PaintComes)
                    .method("finalPage", &Repairing::finalPage);
            },
        .contract = checkRepairing,
    });
}

}  // namespace levels
