#include "levels/cookingTime_rows.h"

#include "toolkit/RowEffects.h"

namespace levels {

using namespace kit;

tb::Routine Wait(ApplicatorListener& tool) {
    const tb::Ref<ApplicatorListener> self(&tool);
    co_await tb::wait(1);
    tb::GameObject& next = *self->obj1;
    enableTool(next);
    enableIdle(next);
    self->gameObject().setActive(false);
}

tb::Routine Wait1(ApplicatorListener& tool) {
    const tb::Ref<ApplicatorListener> self(&tool);
    co_await tb::wait(2);
    self->obj1->setActive(false);
    self->obj2->setActive(true);
    co_await tb::wait(1);
    enableTool(*self->obj3);
}

std::vector<NamedToolStep> cakeToolSteps() {
    using needs::fieldWith;
    return {
        // The next ingredient waits, still and not yet draggable, for its turn.
        {"Wait",
         Wait,
         {},
         needs::all({fieldWith(field::obj1, "ApplicatorListener", true),
                     fieldWith(field::obj1, "ActionManager", true)})},
        {"Wait1",
         Wait1,
         {},
         needs::all({needs::field(field::obj1), needs::field(field::obj2),
                     fieldWith(field::obj3, "ApplicatorListener", true)})},
    };
}

ToolGroup cakeRows() {
    // Flour, water, chocolate and egg: the tool vanishes into the bowl (it stays where it is until
    // Wait, so a second touch within the second can still reach it), its contents show.
    const Effects pour = {ownImage(false), show(field::obj), start("Wait")};
    ToolGroup g;
    g.contact = {
        row(name("flour"), name("bowl"), pour),
        row(name("waterJug"), name("bowl"), pour),
        // Disabling the idle action leaves its pulse running; only the runner stops it, so the
        // full spoon holds still and nothing spills on the way to the bowl.
        row(name("spoon"), name("chocolatepowder"),
            {showOwnChild(0), ownIdle(false), ownTweens(false)}),
        row(name("spoon"), name("bowl"),
            {ownImage(false), hideOwnChild(0), show(field::obj), animate(field::obj2),
             start("Wait")},
            ownChildShown(0)),
        row(name("chocolate"), name("bowl"), pour),
        // The sugar hands over at once: the next tool is already enabled and only waits hidden.
        row(name("sugar"), name("bowl"), {hideTool(), show(field::obj), show(field::obj1)}),
        row(name("egg"), name("bowl"), pour),
        row(name("whisk"), name("bowl"), {ownImage(false), show(field::obj), start("Wait1")}),
        row(name("bowl"), name("cakeTray"),
            {ownImage(false), hideOwnChild(0), show(field::obj), start("Wait2")}),
        row(name("tray"), name("oven"), {hideTool(), show(field::obj), show(field::obj1)}),
        row(name("bakingtray"), name("cake"),
            {targetImage(true), hideTool(), show(field::obj), hide(field::obj1),
             animate(field::obj2), animate(field::obj3), audioOf(field::obj3, true),
             animateTarget()}),
    };
    return g;
}

}  // namespace levels
