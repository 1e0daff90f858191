// What the doghouse's script expects of its scene beyond the frame, its button and its rows: the
// nail pictures as the first stroke finds them, the hammer button, the plank bringing the popup
// and then the hammer, and the brush riding in the paint pot to its four spots.
#include <array>
#include <iterator>
#include <string>

#include "levels/Repairing.h"
#include "levels/Repairing_rows.h"
#include "toolkit/RowContract.h"
#include "toolkit/ScreenContract.h"

namespace levels {

using namespace kit;

namespace {

// The nail pictures in nailSprites, which the strokes hide and show in turn.
constexpr size_t kNailPictures = 7;
// The nail pictures showing before the first stroke: the two nails standing up.
constexpr std::array<bool, kNailPictures> kNailsAtStart = {true, false, false, false,
                                                           true, false, false};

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

}  // namespace

void checkRepairing(const Repairing& level, ScreenContract& expect) {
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

}  // namespace levels
