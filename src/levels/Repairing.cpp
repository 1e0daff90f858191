#include "levels/Repairing.h"

#include <array>

#include "levels/LevelEntry.h"
#include "levels/Repairing_rows.h"
#include "shell/SoundManager.h"
#include "toolkit/Counted.h"

namespace {

// Two nails, two strokes each.
constexpr int kStrokes = 4;
constexpr size_t kNailPictures = 7;
// The nail pictures showing before the first stroke: the two nails standing up.
constexpr std::array<bool, kNailPictures> kNailsAtStart = {true, false, false, false,
                                                           true, false, false};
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

std::function<void(Repairing&)> later(const char* method, double seconds) {
    return [=](Repairing& l) { l.invoke(method, seconds); };
}

// What each stroke does to the nails, by the stroke's number: the first nail goes in halfway and
// then flush, the hammer moves on, the second nail does the same, and the hammer leaves.
const std::vector<NailStep>& nailSteps() {
    static const std::vector<NailStep> table = {
        {1, false, {nails({0}, {1})}},
        {2, false, {nails({1}, {2, 3}), later("hammerGoOut", 0.5)}},
        {3, false, {nails({4}, {5})}},
        {4,
         false,
         {nails({5}, {6}), later("hammerGoOut1", 0.5), later("backtoMain", 2),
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

namespace {

void checkNails(ScreenContract& expect, const Repairing& level) {
    expect.objects("nailSprites", level.nailSprites, kNailPictures);
    for (size_t i = 0; i < level.nailSprites.size() && i < kNailPictures; ++i) {
        const tb::GameObject* nail = level.nailSprites[i].get();
        if (!nail) continue;
        const std::string what = "nailSprites item " + std::to_string(i);
        expect.hasComponent(*nail, "Image", what);
        if (kNailsAtStart[i])
            expect.startsActive(*nail, what);
        else
            expect.startsInactive(*nail, what);
    }
}

void checkHammer(ScreenContract& expect, const Repairing& level) {
    tb::GameObject* hammer = expect.object("hammer", level.hammer);
    if (!hammer) return;
    // The button table compares the clicked object's name: the field must be that button.
    expect.namedAs("hammer", *hammer, "hammer");
    expect.startsEnabled(*hammer, "Button", "hammer");
}

void checkPlank(ScreenContract& expect, const Repairing& level) {
    if (tb::GameObject* p = expect.named("plank")) {
        const auto* plank = p->findComponent<ApplicatorListener>();
        // Wait2 shows obj1 and then obj2: the popup first, then the hammer in it.
        if (plank && plank->obj1 && plank->obj1.get() != level.popUP.get())
            expect.fail("plank's obj1 must be popUP, the nailing popup it brings in");
        if (plank && plank->obj2 && plank->obj2.get() != level.hammer.get())
            expect.fail("plank's obj2 must be the hammer, which only the plank brings in");
        if (plank) expect.startsEnabled(*p, "ApplicatorListener", "plank");
    }
    if (tb::GameObject* gap = expect.named("hutplank"))
        expect.startsDisabled(*gap, "Image", "hutplank");
}

void checkBrush(ScreenContract& expect, const Repairing& level) {
    tb::GameObject* b = expect.named("brush");
    const auto* brush = b ? b->findComponent<ApplicatorListener>() : nullptr;
    if (!brush) return;
    // No step switches the brush on: it rides in the pot, out of reach until the pot arrives.
    expect.startsEnabled(*b, "ApplicatorListener", "brush");
    if (tb::GameObject* pot = level.paint.get(); pot && !within(*b, *pot))
        expect.fail("brush (" + expect.where(*b) + ") must ride in the paint pot (" +
                    expect.where(*pot) + "), which brings it");
    const tb::GameObject* spots = brush->obj.get();
    if (!spots) return;
    // Each spot is the brush's obj child in its place; its own name is what the rows compare.
    for (size_t i = 0; i < std::size(kSpots) && i < spots->childCount(); ++i) {
        const tb::GameObject& spot = spots->child(i);
        if (spot.name() == kSpots[i]) expect.startsActive(spot, std::string("spot ") + kSpots[i]);
    }
}

void checkGarden(const Repairing& level, ScreenContract& expect) {
    if (tb::GameObject* w = expect.object("wood", level.wood))
        expect.startsDisabled(*w, "Animator", "wood");
    if (level.hammerCounter != 0) expect.fail("hammerCounter must start at 0");
    checkNails(expect, level);
    checkHammer(expect, level);
    expect.inactiveAtStart("NailPlaced", level.NailPlaced);
    // The plank brings the popup in; shown from the start it would cover the house.
    expect.inactiveAtStart("popUP", level.popUP);
    expect.object("paint", level.paint);
    expect.object("hammerEndPoint", level.hammerEndPoint);
    expect.object("hammerEndPoint1", level.hammerEndPoint1);
    expect.object("paintEndPoint", level.paintEndPoint);
    checkPlank(expect, level);
    checkBrush(expect, level);
}

}  // namespace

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
        .contract = checkGarden,
    });
}
