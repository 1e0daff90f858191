// What the dog's script expects of its scene beyond the frame, its buttons and its rows: the germ
// screen first and the feeding screen later, each germ holding its own button, the grooming chain
// from the tissue on, the shovel's loads and the feeding's pictures waiting hidden.
#include <iterator>
#include <string>

#include "levels/dogCleaning.h"
#include "levels/dogCleaning_rows.h"
#include "toolkit/RowContract.h"
#include "toolkit/ScreenContract.h"

namespace levels {

using namespace kit;

namespace {

void checkGerms(const dogCleaning& level, ScreenContract& expect) {
    expect.objects("germs", level.germs, kGerms);
    for (size_t i = 0; i < level.germs.size() && i < kGerms; ++i) {
        const tb::GameObject* germ = level.germs[i].get();
        if (!germ) continue;
        const std::string what = "germs item " + std::to_string(i);
        expect.startsActive(*germ, what);
        // A button left standing where its germ was could be tapped again after the last germ,
        // and would start the feeding screen's routine a second time.
        const auto buttons = expect.allNamed(germButton(i));
        if (!buttons.empty() && !within(*buttons.front(), *germ))
            expect.fail(what + " (" + expect.where(*germ) + ") must be the button \"" +
                        germButton(i) + "\" or hold it, so the button goes with its germ");
    }
}

// The two screens of the level: the germ screen with its tools first, the feeding screen later.
void checkScreens(const dogCleaning& level, ScreenContract& expect) {
    expect.activeAtStart("Lock", level.Lock);
    expect.activeAtStart("germScene", level.germScene);
    expect.activeAtStart("toolGrid", level.toolGrid);
    tb::GameObject* feeding = expect.inactiveAtStart("feedingScene", level.feedingScene);
    // The feeding tools must outlive the germ screen and its grid, which go when they come.
    for (const char* name : {"bottle", "pack"}) {
        const ApplicatorListener* tool = toolNamed(expect, name);
        if (!tool || !feeding) continue;
        if (!within(tool->gameObject(), *feeding))
            expect.fail(std::string(name) + " (" + expect.where(tool->gameObject()) +
                        ") must be on the feeding screen (" + expect.where(*feeding) + ")");
    }
}

// Only the tissue answers at first; each tool names the next one, and each has a hidden mark.
void checkGrooming(ScreenContract& expect) {
    ApplicatorListener* previous = nullptr;
    for (size_t i = 0; i < std::size(kGroomingChain); ++i) {
        const char* name = kGroomingChain[i];
        ApplicatorListener* tool = toolNamed(expect, name);
        if (!tool) continue;
        tb::GameObject& o = tool->gameObject();
        if (i == 0) expect.startsEnabled(o, "ApplicatorListener", name);
        // The rows report a missing child; its start state is this screen's own rule.
        if (o.childCount() > 0)
            expect.startsInactive(o.child(0), std::string(name) + "'s finished mark");
        if (previous) {
            // The collar hands on through obj1, the others through obj.
            const bool byObj1 = previous->gameObject().name() == "collar";
            const tb::GameObject* next = (byObj1 ? previous->obj1 : previous->obj).get();
            if (next && next != &o)
                expect.fail(previous->gameObject().name() + "'s " + (byObj1 ? "obj1" : "obj") +
                            " must be the " + name + ", the next tool of the grooming chain");
        }
        previous = tool;
    }
}

void checkShovel(ScreenContract& expect) {
    const ApplicatorListener* shovel = toolNamed(expect, "shovel");
    if (!shovel) return;
    const tb::GameObject& o = shovel->gameObject();
    for (size_t i = 0; i < 2 && i < o.childCount(); ++i)
        expect.startsInactive(o.child(i), "shovel child " + std::to_string(i));
}

// What the feeding routines show must wait hidden for them.
void checkFeeding(ScreenContract& expect) {
    for (const char* name : {"bottle", "pack"}) {
        ApplicatorListener* tool = toolNamed(expect, name);
        if (!tool) continue;
        if (tb::GameObject* pouring = tool->obj.get())
            expect.startsInactive(*pouring, std::string(name) + ".obj");
        if (tb::GameObject* busy = tool->obj2.get())
            expect.startsInactive(*busy, std::string(name) + ".obj2");
    }
    if (ApplicatorListener* bottle = toolNamed(expect, "bottle"); bottle && bottle->Hand)
        expect.startsInactive(*bottle->Hand, "bottle.Hand");
    if (ApplicatorListener* pack = toolNamed(expect, "pack"); pack && pack->obj1)
        expect.startsInactive(*pack->obj1, "pack.obj1");
}

}  // namespace

void checkDogCleaning(const dogCleaning& level, ScreenContract& expect) {
    checkScreens(level, expect);
    checkGerms(level, expect);
    checkGrooming(expect);
    checkShovel(expect);
    checkFeeding(expect);
    // The fridge's sponge row acts on anything tagged "dirt", the dog's mud included.
    for (const tb::GameObject* o : expect.allTagged("dirt"))
        expect.fail(expect.where(*o) +
                    " must not carry the tag \"dirt\": the fridge's sponge "
                    "row would act on it");
}

}  // namespace levels
