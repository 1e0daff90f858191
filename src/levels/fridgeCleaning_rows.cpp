#include "levels/fridgeCleaning_rows.h"

#include <vector>

#include "levels/fridgeCleaning.h"
#include "toolkit/RowEffects.h"

namespace levels {

using namespace kit;

namespace {

ContactRow foodRow(const FoodPlace& f) {
    Effects effects;
    for (FoodPlace::Cue c : f.cues)
        if (c) effects.push_back(cue(c));
    effects.push_back(hideTool());
    effects.push_back(targetImage(true));
    if (f.showsObj) effects.push_back(show(field::obj));
    effects.push_back(hide(field::obj1));
    effects.push_back(callScript(&fridgeCleaning::onCollisionwithMaterial));
    return row(name(f.food), name(f.place), std::move(effects));
}

std::vector<CountedStep> wipeFades() {
    std::vector<CountedStep> table;
    for (const WipeFade& w : kWipeFades) table.push_back(at(w.wipes, {fade(w.alpha)}));
    table.push_back(from(kLastFade.wipes, {fade(kLastFade.alpha)}));
    return table;
}

}  // namespace

ToolGroup fridgeRows() {
    ToolGroup g;
    // Any of the eight can be the last one in: the bin step looks at all eight markers each time,
    // so it also runs again on any later throw.
    g.contact.push_back(
        row(tag(kGarbageTag), name("dustbin"),
            {cue(&shell::SoundManager::PlayTrashSound), hideTool(), show(field::obj),
             onlyIf(allChildrenShownOf(field::obj1, kGarbage, Lookup::InOrder),
                    {animate(field::obj2), show(field::obj3)})}));
    g.contact.push_back(row(name("soup"), tag(kDirtTag),
                            {cue(&shell::SoundManager::PlayShowerSound), showTargetChild(0),
                             callScript(&fridgeCleaning::onCollisionwithdirt)}));
    // The count runs over every wipe of every spot, so the fade depends on how much wiping the
    // child has done, not on the spot; the wipe test comes after the fade.
    g.contact.push_back(row(
        name("sponge"), tag(kDirtTag),
        {cue(&shell::SoundManager::PlayRubbingSound), hideTargetChild(0),
         count(&ApplicatorListener::counter), byCount(&ApplicatorListener::counter, wipeFades()),
         callScript(&fridgeCleaning::onCollisionwithSponge)}));
    for (const FoodPlace& f : kFoods) g.contact.push_back(foodRow(f));
    return g;
}

}  // namespace levels
