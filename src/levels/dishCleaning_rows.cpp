#include "levels/dishCleaning_rows.h"

#include "levels/dishCleaning.h"
#include "toolkit/RowContract.h"
#include "toolkit/RowEffects.h"

namespace levels {

using namespace kit;

namespace {

// The two markers the plates are moved to: the washing place in the sink, where the plate being
// washed lies, and the rack a rinsed plate goes to.
constexpr ToolField kWashingPlace{&ApplicatorListener::dirtydishExactPoint, "dirtydishExactPoint"};
constexpr ToolField kRack{&ApplicatorListener::washdishExactPoint, "washdishExactPoint"};

// Moving a plate takes a second, at an even pace.
constexpr float kMoveSeconds = 1;

// The field names an object with a box or circle collider.
Needs fieldCollider(ToolField f) {
    return {[=](const ApplicatorListener& t, RowCheck& check) {
                if (tb::GameObject* o = check.field(t, f))
                    check.collider(*o, check.toolName(t) + "." + f.name);
            },
            {}};
}

// The dirty plate's own collider goes off so it lands once. The plates carry a box collider, and
// --check insists on one.
Effect ownBoxCollider(bool on) {
    Effect e = ownCollider(on);
    e.needs = needs::all({e.needs, needs::own("BoxCollider2D")});
    return e;
}

}  // namespace

tb::Routine waitforliquidPour(ApplicatorListener& tool) {
    const tb::Ref<ApplicatorListener> self(&tool);
    co_await tb::wait(1);
    enableImage(*self->obj);
    self->gameObject().child(0).setActive(false);
    co_await tb::wait(1.5);
    enableAnimator(self->gameObject());
    self->obj1->setActive(true);
    enableButton(*self->obj2);
}

tb::Routine DishspongeComes(ApplicatorListener& tool) {
    const tb::Ref<ApplicatorListener> self(&tool);
    co_await tb::wait(1);
    self->obj1->setActive(true);
    co_await tb::nextFrame();
    self->MoveAction(self->obj3, self->dirtydishExactPoint, kMoveSeconds, tb::Ease::linear);
    enableTool(*self->obj3);
    enableCollider(*self->obj3);
    shell::SoundManager::instance().PlayBottlePlacingSound();
    self->gameObject().setActive(false);
}

tb::Routine removingDirt(ApplicatorListener& tool) {
    const tb::Ref<ApplicatorListener> self(&tool);
    co_await tb::wait(1);
    self->gameObject().child(kRinsedLook).setActive(true);
    co_await tb::wait(1);
    self->MoveAction(self->obj1, self->washdishExactPoint, kMoveSeconds, tb::Ease::linear);
    co_await tb::wait(1);
    self->MoveAction(self->obj, self->dirtydishExactPoint, kMoveSeconds, tb::Ease::linear);
    shell::SoundManager::instance().PlayBottlePlacingSound();
    enableTool(*self->obj);
    enableCollider(*self->obj);
    co_await tb::wait(3);
    // obj1 is the plate itself: hiding it ends this routine after the step, not during it, so
    // the test below still runs for the plate that was put away last.
    self->obj1->setActive(false);
    if (!allChildrenHidden(*self->obj2, kPlates, Lookup::InOrder)) co_return;
    shell::SoundManager::instance().PlaydoneSound();
    dishCleaning& level = dishCleaning::instance();
    level.done->setActive(true);
    level.stopWater();
    self->obj3->setActive(false);
}

std::vector<NamedToolStep> dishToolSteps() {
    using needs::field;
    using needs::fieldWith;
    return {
        {"waitforliquidPour",
         waitforliquidPour,
         {},
         needs::all({fieldWith(field::obj, "Image", true), needs::ownChild(0),
                     needs::own("Animator", true), field(field::obj1),
                     fieldWith(field::obj2, "Button", true)})},
        {"DishspongeComes",
         DishspongeComes,
         {},
         needs::all({field(field::obj1), field(kWashingPlace),
                     fieldWith(field::obj3, "ApplicatorListener", true),
                     fieldCollider(field::obj3)})},
        {"removingDirt",
         removingDirt,
         {},
         needs::all({needs::ownChild(kRinsedLook), field(field::obj1), field(kRack),
                     field(kWashingPlace), fieldWith(field::obj, "ApplicatorListener", true),
                     fieldCollider(field::obj), needs::fieldChild(field::obj2, kPlates - 1),
                     field(field::obj3)})},
    };
}

ToolGroup dishRows() {
    ToolGroup g;
    g.contact = {
        // The lid lands on the sink: the one in place shows, the carried one turns invisible and
        // goes 2 s later, when the liquid bottle comes (spongeComes).
        row(name("sinkLid"), name("sinkLid"),
            {cue(&shell::SoundManager::PlayCollisionSound), targetImage(true), ownImage(false),
             hide(field::Hand), start("spongeComes")}),
        // The bottle pours where it touched: its tool goes off under the finger, so it stays there
        // instead of jumping back.
        row(name("liquid"), name("liquid"),
            {showOwnChild(0), ownTool(false), start("waitforliquidPour")}),
        // Each dirty plate shows its own plate in the sink and turns invisible. The drop that
        // leaves all five in the sink (looked at in index order, the first one missing answers)
        // brings the sponge and the first plate.
        row(name("dirtyplate"), name("sinkPlates"),
            {cue(&shell::SoundManager::PlayCollisionSound), show(field::obj), ownImage(false),
             ownBoxCollider(false), hideOwnChild(0), hideOwnChild(1),
             onlyIf(allChildrenShownOf(field::obj2, kPlates, Lookup::InOrder),
                    {start("DishspongeComes")})}),
        // One rub scrubs a plate clean of its dirt. The plate is put under the sponge's obj, the
        // group it already belongs to, so it stays one of the five the last rinse looks at.
        row(name("dishCleaner"), name("sinkplate"),
            {cue(&shell::SoundManager::PlayRubbingSound), targetUnder(field::obj),
             showTargetChild(kScrubbedLook), hideTargetChild(0), hideTargetChild(1)}),
        // Only a scrubbed plate is rinsed; the rinse takes the suds away, so it rinses once.
        row(name("sinkplate"), name("tap"), {hideOwnChild(kScrubbedLook), start("removingDirt")},
            ownChildShown(kScrubbedLook)),
    };
    return g;
}

}  // namespace levels
