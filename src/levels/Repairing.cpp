#include "levels/Repairing.h"

#include <array>
#include <cmath>

#include "levels/SceneContract.h"
#include "platform/physics/Physics.h"
#include "shell/SoundManager.h"
#include "toolkit/ApplicatorListener.h"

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
// The spots the brush paints, as its obj's children 0..3.
constexpr std::array<const char*, 4> kSpots = {"1", "2", "3", "4"};
// The smallest thing a young child can reliably hit with a finger, in canvas px.
constexpr float kMinTouch = 96;

}  // namespace

tb::Ref<Repairing> Repairing::_instance;

Repairing& Repairing::instance() {
    return tb::classInstance(_instance);
}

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

void Repairing::buttons(const std::string& name) {
    // Four strokes drive both nails in; the button stays on afterwards but strikes nothing.
    if (name == "hammer" && hammerCounter <= kStrokes - 1) {
        SoundManager::instance().PlayHammerSound();
        ++hammerCounter;
        hammerHitting();
    }
}

void Repairing::hammerHitting() {
    // Off during the swing, so a second quick tap cannot count as another stroke.
    hammer->getComponent<tb::Button>().setEnabled(false);
    RotateAction(hammer, kSwingDegrees, kSwingSeconds, tb::Ease::linear);
    invoke("afterHittingHammer", kStrokeSeconds);
}

void Repairing::afterHittingHammer() {
    auto show = [&](size_t i, bool on) { item(nailSprites, i).setActive(on); };
    switch (hammerCounter) {
        case 1:
            show(0, false);
            show(1, true);
            break;
        case 2:
            show(1, false);
            show(2, true);
            show(3, true);
            invoke("hammerGoOut", 0.5);
            break;
        case 3:
            show(4, false);
            show(5, true);
            break;
        case 4:
            show(5, false);
            show(6, true);
            invoke("hammerGoOut1", 0.5);
            invoke("backtoMain", 2);
            showlevelparticle(particle, {0, 0});
            break;
        default:
            break;
    }
    if (hammerCounter <= kStrokes) {
        hammer->getComponent<tb::Button>().setEnabled(true);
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

std::string pixels(float v) {
    return std::to_string(static_cast<int>(std::lround(v)));
}

// A finger-sized check at the scale the scene gives the object: what a finger presses (a tool, a
// button) by its rectangle, a target that a tool is brought onto by its collider's own box when
// it has one.
enum class Touch { Pressed, Reached };

void touchable(SceneContract& expect, const tb::GameObject& o, const std::string& what,
               Touch how = Touch::Pressed) {
    tb::Vec2 size = o.transform().size;
    if (const auto* box = o.findComponent<tb::BoxCollider2D>();
        how == Touch::Reached && box && (box->size.x > 0 || box->size.y > 0))
        size = box->size;
    const tb::Vec3 scale = o.worldScale();
    const float w = size.x * std::abs(scale.x), h = size.y * std::abs(scale.y);
    if (w < kMinTouch || h < kMinTouch)
        expect.fail(what + " (" + screenPath(expect.screen(), o) + ") is " + pixels(w) + " x " +
                    pixels(h) + " canvas px; a child's finger needs at least 96 x 96");
}

bool hasCollider(const tb::GameObject& o) {
    return o.findComponent<tb::BoxCollider2D>() || o.findComponent<tb::CircleCollider2D>();
}

bool inside(const tb::GameObject& o, const tb::GameObject& ancestor) {
    for (const tb::GameObject* p = o.parent(); p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

// A draggable tool of this screen: named `name`, with its tool component switched on (no step of
// this level switches one on later).
tb::GameObject* tool(SceneContract& expect, const char* name, ApplicatorListener*& listener) {
    listener = nullptr;
    tb::GameObject* t = expect.named(name);
    if (!t) return nullptr;
    listener = t->findComponent<ApplicatorListener>();
    if (!listener) {
        expect.fail(std::string(name) + " (" + screenPath(expect.screen(), *t) +
                    ") has no ApplicatorListener");
        return nullptr;
    }
    if (!listener->enabled())
        expect.fail(std::string(name) + " (" + screenPath(expect.screen(), *t) +
                    "): its ApplicatorListener must start enabled");
    expect.hasComponent(*t, "Image", name);
    touchable(expect, *t, name);
    return t;
}

void checkNails(SceneContract& expect, const Repairing& level) {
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

void checkHammer(SceneContract& expect, const Repairing& level) {
    tb::GameObject* hammer = expect.object("hammer", level.hammer);
    if (!hammer) return;
    const std::string where = screenPath(expect.screen(), *hammer);
    // The button table compares the clicked object's name.
    if (hammer->name() != "hammer") expect.fail("hammer (" + where + ") must be named \"hammer\"");
    if (const auto* button = hammer->findComponent<tb::Button>()) {
        if (!button->enabled())
            expect.fail("hammer (" + where + "): its Button must start enabled");
        expect.boundTo(*hammer, "Repairing", "onbtn");
    } else {
        expect.fail("hammer (" + where + ") has no Button");
    }
    touchable(expect, *hammer, "hammer");
}

void checkPlank(SceneContract& expect, const Repairing& level) {
    ApplicatorListener* plank = nullptr;
    tool(expect, "plank", plank);
    if (plank) {
        // Wait2 shows obj1 and then obj2: the popup first, then the hammer in it.
        if (!plank->obj1 || plank->obj1.get() != level.popUP.get())
            expect.fail("plank's obj1 must be popUP, the nailing popup it brings in");
        if (!plank->obj2 || plank->obj2.get() != level.hammer.get())
            expect.fail("plank's obj2 must be the hammer, which only the plank brings in");
    }
    if (tb::GameObject* gap = expect.named("hutplank")) {
        expect.startsDisabled(*gap, "Image", "hutplank");
        if (!hasCollider(*gap))
            expect.fail("hutplank (" + screenPath(expect.screen(), *gap) +
                        ") has no BoxCollider2D or CircleCollider2D");
        touchable(expect, *gap, "hutplank", Touch::Reached);
    }
}

void checkBrush(SceneContract& expect, const Repairing& level) {
    ApplicatorListener* brush = nullptr;
    tb::GameObject* b = tool(expect, "brush", brush);
    if (!brush) return;
    if (tb::GameObject* pot = level.paint.get(); pot && !inside(*b, *pot))
        expect.fail("brush (" + screenPath(expect.screen(), *b) + ") must ride in the paint pot (" +
                    screenPath(expect.screen(), *pot) + "), which brings it");
    tb::GameObject* spots = brush->obj.get();
    if (!spots) {
        expect.fail("brush's obj names no object: it holds the four spots");
        return;
    }
    if (spots->childCount() < kSpots.size()) {
        expect.fail("brush's obj (" + screenPath(expect.screen(), *spots) + ") has " +
                    std::to_string(spots->childCount()) + " children, needs the four spots");
        return;
    }
    for (size_t i = 0; i < kSpots.size(); ++i) {
        const tb::GameObject& spot = spots->child(i);
        const std::string where = screenPath(expect.screen(), spot);
        if (spot.name() != kSpots[i]) {
            expect.fail("brush's obj child " + std::to_string(i) + " (" + where +
                        ") must be named \"" + kSpots[i] + "\"");
            continue;
        }
        const std::string what = std::string("spot ") + kSpots[i];
        expect.startsActive(spot, what);
        if (!hasCollider(spot))
            expect.fail(what + " (" + where + ") has no BoxCollider2D or CircleCollider2D");
        touchable(expect, spot, what, Touch::Reached);
    }
}

}  // namespace

void registerRepairing() {
    addLevelScript<Repairing>(GameScene::LEVEL1)
        .method("hammerHitting", &Repairing::hammerHitting)
        .method("afterHittingHammer", &Repairing::afterHittingHammer)
        .method("hammerGoOut", &Repairing::hammerGoOut)
        .method("hammerGoOut1", &Repairing::hammerGoOut1)
        .method("backtoMain", &Repairing::backtoMain)
        .method("PaintComes", &Repairing::PaintComes)
        .method("finalPage", &Repairing::finalPage);
    static bool contracted = false;
    if (std::exchange(contracted, true)) return;
    tb::Registry::global().addContract("Repairing", [](const tb::Component& c, const auto& report) {
        checkLevelFrame(c, report);
        const auto& level = static_cast<const Repairing&>(c);
        SceneContract expect(c, report);
        if (tb::GameObject* w = expect.object("wood", level.wood))
            expect.startsDisabled(*w, "Animator", "wood");
        if (level.hammerCounter != 0) expect.fail("hammerCounter must start at 0");
        checkNails(expect, level);
        checkHammer(expect, level);
        if (tb::GameObject* mended = expect.object("NailPlaced", level.NailPlaced))
            expect.startsInactive(*mended, "NailPlaced");
        // The plank brings the popup in; shown from the start it would cover the house.
        if (tb::GameObject* popup = expect.object("popUP", level.popUP))
            expect.startsInactive(*popup, "popUP");
        expect.object("paint", level.paint);
        expect.object("hammerEndPoint", level.hammerEndPoint);
        expect.object("hammerEndPoint1", level.hammerEndPoint1);
        expect.object("paintEndPoint", level.paintEndPoint);
        checkPlank(expect, level);
        checkBrush(expect, level);
        if (tb::GameObject* home = expect.named("homeButton"))
            touchable(expect, *home, "homeButton");
    });
}
