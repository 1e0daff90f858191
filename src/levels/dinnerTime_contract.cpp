// What the dinner table's script expects of its scene beyond the frame, its buttons and its rows:
// the stages waiting hidden, a candle that arrives at once, four chairs sharing the seats, the
// salad opening the plates, and four places of each setting with one tool of a kind out at a time.
#include <set>
#include <string>
#include <vector>

#include "engine/motion/Animator.h"
#include "levels/dinnerTime.h"
#include "levels/dinnerTime_rows.h"
#include "toolkit/RowContract.h"
#include "toolkit/ScreenContract.h"

namespace levels {

using namespace kit;

namespace {

// The candle has to be on the table before the child loses interest in the button just pressed.
constexpr double kCandleArrivalSeconds = 1;

std::string paths(const ScreenContract& expect, const std::vector<tb::GameObject*>& objects) {
    std::string out;
    for (const tb::GameObject* o : objects) out += (out.empty() ? "" : ", ") + expect.where(*o);
    return out;
}

void checkStartsHidden(ScreenContract& expect, const dinnerTime& level) {
    const std::pair<const char*, const tb::Ref<tb::GameObject>*> hidden[] = {
        {"SpoonGrid", &level.SpoonGrid},   {"GlassGrid", &level.GlassGrid},
        {"SpoonMark", &level.SpoonMark},   {"glassMark", &level.glassMark},
        {"candlemark", &level.candlemark},
    };
    for (const auto& [field, ref] : hidden) expect.inactiveAtStart(field, *ref);
    expect.activeAtStart("Lock", level.Lock);
    expect.object("CoverGrid", level.CoverGrid);
    expect.object("PlatesGrid", level.PlatesGrid);
    expect.objects("cover", level.cover, kVariants);
    expect.objects("spoon", level.spoon, kVariants);
    expect.objects("glass", level.glass, kVariants);
}

void checkCandle(ScreenContract& expect, const dinnerTime& level) {
    // The candle's row compares the mark's name; the field is only how the button finds it.
    if (const tb::GameObject* mark = level.candlemark.get())
        expect.namedAs("candlemark", *mark, "candleMark");
    tb::GameObject* candle = expect.object("candle", level.candle);
    if (!candle) return;
    expect.startsDisabled(*candle, "Animator", "candle");
    const auto* player = candle->findComponent<tb::Animator>();
    if (!player || player->clip.empty()) return;
    const tb::AnimationClip* clip = nullptr;
    try {
        clip = &tb::AnimationClip::load(level.world().templates(), player->clip);
    } catch (const tb::LoadError&) {
        return;  // the Animator's own check names the broken clip
    }
    if (clip->loop || clip->length > kCandleArrivalSeconds)
        expect.fail("candle (" + expect.where(*candle) + "): its clip " + player->clip +
                    " must play once and bring it in within 1 s");
}

// Four chairs and four places at the table; every chair shares the seats and opens the cover
// stage, because any of them can be the fourth.
void checkChairs(ScreenContract& expect, const dinnerTime& level) {
    const auto chairs = toolsTagged(expect, "chair");
    std::vector<tb::GameObject*> places;
    for (tb::GameObject* o : expect.allTagged("table"))
        if (!isTool(*o)) places.push_back(o);
    if (chairs.size() != kPlaces)
        expect.fail("the screen has " + std::to_string(chairs.size()) +
                    " chair tools (tagged \"chair\"); the table has 4 places");
    if (places.size() != kPlaces)
        expect.fail("the screen has " + std::to_string(places.size()) +
                    " places tagged \"table\"; a table has 4");
    if (chairs.empty()) return;

    const tb::GameObject* seats = chairs.front()->obj1.get();
    const bool coverAtStart = level.CoverGrid && level.CoverGrid->activeSelf();
    std::set<const tb::GameObject*> taken;
    for (const ApplicatorListener* chair : chairs) {
        const std::string who = "chair " + expect.where(chair->gameObject());
        if (chair->obj1.get() != seats)
            expect.fail(who + ": obj1 must be the seats every chair shares (" +
                        (seats ? expect.where(*seats) : std::string("none")) + ")");
        if (const tb::GameObject* seat = chair->obj.get()) {
            if (const tb::GameObject* own = chair->obj1.get(); own && seat->parent() != own)
                expect.fail(who + ": obj (" + expect.where(*seat) + ") must be a child of obj1 (" +
                            expect.where(*own) + ")");
            if (!taken.insert(seat).second)
                expect.fail(who + ": obj (" + expect.where(*seat) +
                            ") is another chair's seat too");
            expect.startsInactive(*seat, who + " seat");
        }
        if (!coverAtStart && level.CoverGrid && chair->obj2.get() != level.CoverGrid.get())
            expect.fail(who + ": obj2 must be CoverGrid (" + expect.where(*level.CoverGrid) +
                        "), which the fourth chair opens");
    }
}

void checkSalad(ScreenContract& expect, const dinnerTime& level) {
    if (!level.PlatesGrid || level.PlatesGrid->activeSelf()) return;
    for (const tb::GameObject* o : expect.allNamed("salad"))
        if (const auto* salad = o->findComponent<ApplicatorListener>();
            salad && salad->obj2.get() != level.PlatesGrid.get())
            expect.fail("salad (" + expect.where(*o) + "): obj2 must be PlatesGrid (" +
                        expect.where(*level.PlatesGrid) + "), which the salad opens");
}

// One tool of a kind fills the four places of that name in turn. Places carry no tool, and two
// tools of one name must never be out at once: both would fill whatever they touch.
void checkSettings(ScreenContract& expect, const dinnerTime& level) {
    for (const char* kind : {"plate", "spoon", "glass"}) {
        std::vector<tb::GameObject*> places, out;
        for (tb::GameObject* o : expect.allNamed(kind)) {
            if (!isTool(*o))
                places.push_back(o);
            else if (o->activeSelf())
                out.push_back(o);
        }
        if (places.size() != kPlaces)
            expect.fail("the screen has " + std::to_string(places.size()) + " places named \"" +
                        kind + "\" (objects without a tool); a table has 4");
        if (out.size() > 1)
            expect.fail(std::to_string(out.size()) + " tools named \"" + kind + "\" start shown (" +
                        paths(expect, out) + "); only one of a kind may be out at a time");
    }
    const std::pair<const tb::Ref<tb::GameObject>*, const char*> marks[] = {
        {&level.SpoonMark, "spoon"}, {&level.glassMark, "glass"}};
    for (const auto& [mark, kind] : marks) {
        if (!mark->get()) continue;
        for (const auto& place : (*mark)->children())
            if (place->name() == kind && isTool(*place))
                expect.fail(expect.where(*place) +
                            " is a place and carries an ApplicatorListener;"
                            " it would run the tool's rows too");
    }
}

}  // namespace

void checkDinnerTime(const dinnerTime& level, ScreenContract& expect) {
    checkStartsHidden(expect, level);
    checkCandle(expect, level);
    checkChairs(expect, level);
    checkSalad(expect, level);
    checkSettings(expect, level);
}

}  // namespace levels
