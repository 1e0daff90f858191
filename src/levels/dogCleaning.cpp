#include "levels/dogCleaning.h"

#include <iterator>
#include <string>

#include "levels/LevelEntry.h"
#include "levels/dogCleaning_rows.h"

namespace {

constexpr size_t kGerms = 5;

// The name of the button that removes germs[i]: "germ1" for item 0.
std::string germButton(size_t i) {
    return "germ" + std::to_string(i + 1);
}

}  // namespace

void dogCleaning::fields(tb::Fields& f) {
    f("charater", charater);
    f("germs", germs);
    f("toolGrid", toolGrid);
    f("done", done);
    f("Lock", Lock);
    f("germScene", germScene);
    f("feedingScene", feedingScene);
    f("particle", particle);
}

void dogCleaning::levelParticle() {
    showlevelparticle(particle, {0, 0});
}

tb::Routine dogCleaning::wait() {
    co_await tb::wait(2);
    germScene->setActive(false);
    feedingScene->setActive(true);
    toolGrid->setActive(false);
}

void dogCleaning::unlock() {
    Lock->setActive(false);
}

namespace {

// One germ tapped away: it goes with a burst, and once none is left the feeding screen comes.
ButtonRow<dogCleaning> germRow(size_t i) {
    return {germButton(i), [i](dogCleaning& l) {
                item(l.germs, i).setActive(false);
                l.showlevelparticle(l.particle, {0, 0});
                if (allItemsHidden(l.germs, kGerms)) l.startRoutine(l.wait());
            }};
}

// The first tool of that name, or nullptr; the rows' own checks report a missing tool.
ApplicatorListener* toolNamed(const ScreenContract& expect, const char* name) {
    for (tb::GameObject* o : expect.allNamed(name))
        if (auto* tool = o->findComponent<ApplicatorListener>()) return tool;
    return nullptr;
}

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

void checkDogLevel(const dogCleaning& level, ScreenContract& expect) {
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

}  // namespace

void registerDogCleaning() {
    std::vector<ButtonRow<dogCleaning>> buttons;
    for (size_t i = 0; i < kGerms; ++i) buttons.push_back(germRow(i));
    registerLevel<dogCleaning>({
        .scene = shell::GameScene::LEVEL6,
        .buttons = std::move(buttons),
        .rows = dogRows(),
        .toolSteps = dogToolSteps(),
        .methods =
            [](auto& m) {
                m.method("levelParticle", &dogCleaning::levelParticle)
                    .routine("wait", &dogCleaning::wait);
            },
        .contract = checkDogLevel,
    });
}
