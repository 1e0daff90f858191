// What the bathroom's script expects of its scene beyond the frame, its buttons and its rows: the
// floor screen and its button, the germ spray and the flush button apart, the bowl's waters, and
// the chain of tools each handing over to the next, which waits hidden for its turn.
#include <iterator>
#include <string>

#include "levels/toiletCleaning.h"
#include "levels/toiletCleaning_rows.h"
#include "toolkit/RowContract.h"
#include "toolkit/RowEffects.h"
#include "toolkit/ScreenContract.h"

namespace levels {

using namespace kit;

namespace {

// The object of the first tool of that name; the rows' own checks report a missing one.
tb::GameObject* toolObject(const ScreenContract& expect, const std::string& name) {
    ApplicatorListener* tool = toolNamed(expect, name);
    return tool ? &tool->gameObject() : nullptr;
}

// One hand-over of the chain: the tool's field must name `next`, the object the routine brings.
struct Link {
    const char* tool;
    ToolField field;
    const char* next;  // what `next` is, for the message
};

void checkLink(ScreenContract& expect, const Link& link, const tb::GameObject* next) {
    const ApplicatorListener* tool = toolNamed(expect, link.tool);
    if (!tool || !next) return;
    const tb::GameObject* named = (tool->*link.field.member).get();
    if (named && named != next)
        expect.fail(std::string(link.tool) + "'s " + link.field.name + " must be " + link.next +
                    " (" + expect.where(*next) + "), not " + expect.where(*named));
}

// The floor is cleaned on a screen of its own: the button opens it over the room, and the wiper
// closes it again, which needs the wiper inside it.
void checkFloor(const toiletCleaning& level, ScreenContract& expect) {
    tb::GameObject* floor = expect.inactiveAtStart("floorScene", level.floorScene);
    if (tb::GameObject* dirt = expect.activeAtStart("floordirt", level.floordirt)) {
        // Hidden when the floor screen opens: inside it, it would take the screen's dirt along.
        if (floor && within(*dirt, *floor))
            expect.fail("field \"floordirt\" (" + expect.where(*dirt) +
                        ") is the room's dirt, hidden when the floor screen opens, so it must lie "
                        "outside floorScene");
    }
    if (tb::GameObject* button = expect.object("floorbtn", level.floorbtn)) {
        const auto named = expect.allNamed("floorButton");
        if (!named.empty() && named.front() != button)
            expect.fail("field \"floorbtn\" names " + expect.where(*button) +
                        ", not the button named \"floorButton\" (" + expect.where(*named.front()) +
                        ")");
        expect.startsActive(*button, "floorbtn");
    }
    if (!floor) return;
    for (const char* name : {"cleaner", "floordirt", "wiper"}) {
        const auto all = expect.allNamed(name);
        if (!all.empty() && !within(*all.front(), *floor))
            expect.fail(std::string(name) + " (" + expect.where(*all.front()) +
                        ") must lie inside floorScene (" + expect.where(*floor) +
                        "), where the floor is cleaned");
    }
}

// "handle" is two objects: the germ spray, a tool, and the flush button in the popup. Each must
// be only what it is, or a tap on the spray would flush and a drag of the flush would count.
void checkHandles(const toiletCleaning& level, ScreenContract& expect) {
    tb::GameObject* popup = expect.inactiveAtStart("commodeHandlepopup", level.commodeHandlepopup);
    for (tb::GameObject* o : expect.allNamed("handle")) {
        const bool button = o->findComponent<tb::Button>() != nullptr;
        const bool tool = isTool(*o);
        if (button && tool)
            expect.fail("handle (" + expect.where(*o) +
                        ") is both a Button and a tool; the flush button and the germ spray "
                        "must be two objects");
        else if (button && popup && !within(*o, *popup))
            expect.fail("the flush button handle (" + expect.where(*o) +
                        ") must lie inside commodeHandlepopup, which brings it");
        else if (tool && o->childCount() > 0)
            expect.startsInactive(o->child(0), "handle child 0");
    }
    if (tb::GameObject* flush = expect.object("commodeHandle", level.commodeHandle))
        expect.startsDisabled(*flush, "Animator", "commodeHandle");
}

void checkBowl(const toiletCleaning& level, ScreenContract& expect) {
    expect.inactiveAtStart("cleanWater", level.cleanWater);
    expect.activeAtStart("dirtyWater", level.dirtyWater);
    expect.activeAtStart("germs", level.germs);
}

// Each tool hands over to the next; the next one waits hidden, so only one job is offered at a
// time and the flush comes last.
void checkChain(const toiletCleaning& level, ScreenContract& expect) {
    const Link links[] = {
        {"cleaner", field::obj1, "the sponge"},
        {"spongebob", field::obj1, "the wiper"},
        {"wiper", field::obj1, "floorScene"},
        {"handle", field::obj, "the toilet brush"},
        {"toiletCleaner", field::obj1, "commodeHandlepopup"},
    };
    const tb::GameObject* next[] = {toolObject(expect, "spongebob"), toolObject(expect, "wiper"),
                                    level.floorScene.get(), toolObject(expect, "toiletCleaner"),
                                    level.commodeHandlepopup.get()};
    for (size_t i = 0; i < std::size(links); ++i) checkLink(expect, links[i], next[i]);
    for (const char* later : {"spongebob", "wiper", "toiletCleaner"})
        if (tb::GameObject* t = toolObject(expect, later)) expect.startsInactive(*t, later);
    if (const ApplicatorListener* wiper = toolNamed(expect, "wiper"))
        if (const tb::GameObject* room = wiper->obj3.get())
            expect.startsInactive(*room, "wiper.obj3");
}

}  // namespace

void checkToiletCleaning(const toiletCleaning& level, ScreenContract& expect) {
    expect.activeAtStart("Lock", level.Lock);
    expect.inactiveAtStart("pointer", level.pointer);
    checkFloor(level, expect);
    checkHandles(level, expect);
    checkBowl(level, expect);
    checkChain(level, expect);
}

}  // namespace levels
