#include "levels/dogCleaning_rows.h"

#include <string>

#include "levels/dogCleaning.h"
#include "toolkit/RowContract.h"
#include "toolkit/RowEffects.h"

namespace levels {

using namespace kit;

namespace {

// The dog busy at a bowl (`obj2`) instead of sitting (`obj3`), or back again.
void dogAtBowl(ApplicatorListener& tool, bool busy) {
    tool.obj2->setActive(busy);
    tool.obj3->setActive(!busy);
}

}  // namespace

tb::Routine shovelBack(ApplicatorListener& tool) {
    const tb::Ref<ApplicatorListener> self(&tool);
    co_await tb::wait(1);
    enableAnimator(self->gameObject());
    enableAnimator(*self->obj);
    enableAudio(*self->obj);
}

tb::Routine waterfilling(ApplicatorListener& tool) {
    const tb::Ref<ApplicatorListener> self(&tool);
    co_await tb::wait(2);
    enableImage(self->obj1->child(0));
    co_await tb::wait(1);
    self->obj->setActive(false);
    co_await tb::wait(1);
    dogAtBowl(*self, true);
    co_await tb::wait(1);
    enableAnimator(self->obj1->child(0));
    co_await tb::wait(8);
    dogAtBowl(*self, false);
    co_await tb::wait(1);
    enableAnimator(*self->obj1);
    co_await tb::wait(1);
    self->Hand->setActive(true);
}

tb::Routine foodfilling(ApplicatorListener& tool) {
    const tb::Ref<ApplicatorListener> self(&tool);
    co_await tb::wait(2);
    self->obj1->setActive(true);
    co_await tb::wait(1);
    dogAtBowl(*self, true);
    co_await tb::wait(1);
    enableAnimator(*self->obj1);
    co_await tb::wait(8);
    dogAtBowl(*self, false);
    co_await tb::wait(2);
    shell::SoundManager::instance().PlaydoneSound();
    dogCleaning::instance().done->setActive(true);
}

std::vector<NamedToolStep> dogToolSteps() {
    using needs::field;
    using needs::fieldWith;
    return {
        {"shovelBack",
         shovelBack,
         {},
         needs::all({needs::own("Animator", true), fieldWith(field::obj, "Animator", true),
                     fieldWith(field::obj, "AudioSource", true)})},
        {"waterfilling",
         waterfilling,
         {},
         needs::all({field(field::obj), needs::fieldChildWith(field::obj1, 0, "Image", true),
                     needs::fieldChildWith(field::obj1, 0, "Animator", true),
                     fieldWith(field::obj1, "Animator", true), field(field::obj2),
                     field(field::obj3), field(field::Hand)})},
        {"foodfilling",
         foodfilling,
         {},
         needs::all(
             {fieldWith(field::obj1, "Animator", true), field(field::obj2), field(field::obj3)})},
    };
}

namespace {

// How a spot wiped with the tissue or the sponge fades, by contact: lighter on the 2nd, 4th, 6th
// and 7th, gone from sight on the 9th. The tissue adds its cues and its end to these steps.
std::vector<CountedStep> fadingSpot(Effects onSecond, Effects onNinth) {
    Effects second = {fade(200)};
    second.insert(second.end(), onSecond.begin(), onSecond.end());
    Effects ninth = {fade(0)};
    ninth.insert(ninth.end(), onNinth.begin(), onNinth.end());
    return {at(2, second), at(4, {fade(150)}), at(6, {fade(100)}), at(7, {fade(50)}), at(9, ninth)};
}

// The drag that finished a grooming tool's task hands the drag on: `next` can be picked up and
// this tool no longer can.
ToolRow handsOn(const char* tool, Effects effects) {
    return dragRow(tool, std::move(effects), ownChildShown(0));
}

}  // namespace

ToolGroup dogRows() {
    // The nose is wiped when its drip has gone: the tissue stops counting there, its collider off.
    const std::vector<CountedStep> tissue = fadingSpot(
        {cue(&shell::SoundManager::PlayWipingNoseSound)},
        {ownCollider(false), cue(&shell::SoundManager::PlayGoodJobSound), showOwnChild(0)});
    // The mud is out of sight after nine wipes but only scrubbed away after twelve, silently.
    std::vector<CountedStep> sponge = fadingSpot({}, {});
    sponge.push_back(from(12, {fade(0), hideTarget(), showOwnChild(0)}));

    ToolGroup g;
    g.contact = {
        row(name("shovel"), name("pou"),
            {hideTarget(), count(&ApplicatorListener::shovelCount),
             byCount(&ApplicatorListener::shovelCount,
                     {at(1, {showOwnChild(0)}), at(2, {showOwnChild(1), start("shovelBack")})})}),
        row(name("tissue"), name("nosy"),
            {count(&ApplicatorListener::counter), byCount(&ApplicatorListener::counter, tissue)}),
        row(name("sponge"), name("dirt"),
            {count(&ApplicatorListener::counter), byCount(&ApplicatorListener::counter, sponge)}),
        row(name("collar"), name("tornCollar"), {showOwnChild(0), hideTarget(), show(field::obj)}),
        row(name("comb"), name("dirtydog"), {showOwnChild(0), show(field::obj)}),
        // The tool's picture goes (its pouring picture shows instead); its collider stays on.
        row(name("bottle"), name("water"),
            {show(field::obj), ownImage(false), start("waterfilling")}),
        row(name("pack"), name("feedbowl"),
            {show(field::obj), ownImage(false), start("foodfilling")}),
    };
    g.dragEnd = {
        handsOn("tissue", {toolOf(field::obj, true), ownTool(false)}),
        handsOn("sponge", {toolOf(field::obj, true), ownTool(false)}),
        handsOn("collar", {toolOf(field::obj1, true), ownTool(false)}),
        handsOn("comb", {ownTool(false)}),
    };
    return g;
}

}  // namespace levels
