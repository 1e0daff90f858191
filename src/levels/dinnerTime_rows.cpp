#include "levels/dinnerTime_rows.h"

#include "toolkit/RowEffects.h"

namespace levels {

using namespace kit;

namespace {

// A dish set on its mark: the tool and the mark give way to the dish on the table, its companion
// starts its animation (the candle's flame, the champagne's fizz, the soup's steam), and the next
// dish comes.
Effects setOnMark(void (shell::SoundManager::*sound)()) {
    return {cue(sound),       hideTool(),           hideTarget(),
            show(field::obj), animate(field::obj1), show(field::obj2)};
}

// A place of the setting takes the picture of the plate, spoon or glass brought to it, in full
// colour whatever it was drawn as, and stops taking contacts, so it is filled once. The tool stays
// in play for the next place.
Effects fillPlace() {
    return {cue(&shell::SoundManager::PlayCollisionSound), targetTakesToolSprite(), fade(255),
            targetCollider(false)};
}

}  // namespace

ToolGroup dinnerRows() {
    ToolGroup g;
    g.contact = {
        // Any chair may be the fourth: each one looks at all four seats (its obj1's children) and
        // the one that finds them all taken opens the next stage (its obj2). The seats are read
        // in order and the first empty one decides.
        row(tag("chair"), tag("table"),
            {hideTool(), hideTarget(), show(field::obj),
             onlyIf(allChildrenShownOf(field::obj1, kPlaces, Lookup::InOrder),
                    {show(field::obj2)})}),
        row(name("candle"), name("candleMark"),
            setOnMark(&shell::SoundManager::PlayCollisionSound)),
        row(name("champagne"), name("champagneMark"),
            setOnMark(&shell::SoundManager::PlayBottlePlacingSound)),
        row(name("soup"), name("soupMark"), setOnMark(&shell::SoundManager::PlayCollisionSound)),
        // The salad's companion is shown, not animated.
        row(name("salad"), name("saladMark"),
            {cue(&shell::SoundManager::PlayCollisionSound), hideTool(), hideTarget(),
             show(field::obj), show(field::obj1), show(field::obj2)}),
        row(name("plate"), name("plate"), fillPlace()),
        row(name("spoon"), name("spoon"), fillPlace()),
        row(name("glass"), name("glass"), fillPlace()),
    };
    // Put back where it was taken from, a second time at the smaller size.
    g.dragEnd = {
        dragRow("plate", {ownScale(kPlateRestScale), backToDragStart()}),
        dragRow("glass", {ownScale(kGlassRestScale), backToDragStart()}),
    };
    return g;
}

}  // namespace levels
