#include "levels/RoomCleaning_rows.h"

#include "levels/RoomCleaning.h"
#include "toolkit/RowEffects.h"

namespace levels {

using namespace kit;

tb::Routine trash(ApplicatorListener& tool) {
    const tb::Ref<ApplicatorListener> self(&tool);
    co_await tb::wait(1);
    self->obj->setActive(false);
    self->obj1->setActive(true);
    co_await tb::wait(1);
    enableAnimator(self->obj3);
    co_await tb::wait(1);
    self->Hand->setActive(true);
}

std::vector<NamedToolStep> roomToolSteps() {
    return {
        {"trash",
         trash,
         {},
         needs::all({needs::field(field::obj), needs::field(field::obj1),
                     needs::fieldWith(field::obj3, "Animator", true), needs::field(field::Hand)})},
    };
}

namespace {

// Every second stroke of the cloth takes some dust away; the ninth takes the rest and ends the
// level (the script sees the dust gone in the same frame).
Effect wipe() {
    return byCount(&ApplicatorListener::counter,
                   {at(2, {fade(150)}), at(4, {fade(100)}), at(6, {fade(50)}), at(8, {fade(0)}),
                    at(9, {hideTarget(), animateTool(), callScript(&RoomCleaning::levelParticle),
                           cue(&shell::SoundManager::PlaydoneSound)})});
}

}  // namespace

ToolGroup roomRows() {
    ToolGroup g;
    g.contact = {
        // Each piece shows its own picture in the bag. The bag step is asked on every piece, so
        // it comes with whichever piece is the last, in any order; the pictures are looked at in
        // index order and the first one still missing answers.
        row(name("dirt"), name("openbag"),
            {cue(&shell::SoundManager::PlayTrashSound), hideTool(), show(field::obj),
             onlyIf(allChildrenShownOf(field::obj1, kLitter, Lookup::InOrder),
                    {hide(field::obj1), show(field::obj2), show(field::obj3)})}),
        // The bag turns invisible rather than going away: trash runs on it, and a hidden tool
        // would end it.
        row(name("closebag"), name("dustbin"),
            {show(field::obj2), ownImage(false), start("trash")}),
        row(name("cleaningtowel"), name("bucket"),
            {hideTool(), show(field::obj), hide(field::obj1)}),
        row(name("towel"), name("cleaner"),
            {hideTool(), targetImage(false), showTargetChild(0), animate(field::obj),
             hide(field::obj1)}),
        row(name("cleanercloth"), name("dust"), {count(&ApplicatorListener::counter), wipe()}),
    };
    // While the bag is carried the bin stands open for it; it shuts again at every release.
    g.dragBegin = {dragRow("closebag", {show(field::obj), hide(field::obj1)})};
    g.dragEnd = {dragRow("closebag", {hide(field::obj), show(field::obj1)})};
    return g;
}

}  // namespace levels
