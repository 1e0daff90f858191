// What the garden's script expects of its scene beyond the frame and its rows: the broom's
// arrival switched off, the sprays waiting for a stroke, the dirt and the hole shown, every tool
// ready from the start and each bringing in the next, and the plant's pictures hidden.
#include <string>

#include "levels/plantingTime.h"
#include "levels/plantingTime_rows.h"
#include "toolkit/RowContract.h"
#include "toolkit/RowEffects.h"
#include "toolkit/ScreenContract.h"

namespace levels {

using namespace kit;

namespace {

// The tools in the order they take their turn; nothing in the rules switches a tool on, so each
// must be ready to be picked up from the start.
constexpr const char* kTools[] = {"broom", "shovell", "plantSeed", "shower"};

// Only `tool` brings `next` in (its delayed step starts the animation of that field), so the
// field must be that very tool, or the child waits for a tool that never comes.
void checkBringsIn(ScreenContract& expect, const std::string& tool, const ToolField& f,
                   const std::string& next) {
    const ApplicatorListener* from = toolNamed(expect, tool);
    const ApplicatorListener* to = toolNamed(expect, next);
    if (!from || !to) return;
    const tb::GameObject* brought = (from->*f.member).get();
    if (brought && brought != &to->gameObject())
        expect.fail(tool + "'s " + f.name + " must be " + next + " (" +
                    expect.where(to->gameObject()) + "), which only the " + tool + " brings in");
}

void checkSpray(ScreenContract& expect, const std::string& field,
                const tb::Ref<tb::ParticleSystem>& ref) {
    const tb::ParticleSystem* spray = expect.component(field.c_str(), ref, "particle system");
    if (!spray) return;
    const std::string what = field + " (" + expect.where(spray->gameObject()) + ")";
    if (spray->playOnAwake) expect.fail(what + " must not play on awake: a stroke starts it");
    if (!spray->loop) expect.fail(what + " must loop: it plays until the child lets go");
}

void checkPlant(ScreenContract& expect) {
    const ApplicatorListener* can = toolNamed(expect, "shower");
    const tb::GameObject* plant = can ? can->obj.get() : nullptr;
    if (!plant) return;
    // The rows report a missing picture; the ones there must wait hidden for their watering.
    for (size_t i = 0; i < kPlantStages && i < plant->childCount(); ++i) {
        const tb::GameObject& stage = plant->child(i);
        const std::string what = "plant picture " + std::to_string(i);
        expect.hasComponent(stage, "Image", what);
        expect.startsInactive(stage, what);
    }
}

}  // namespace

void checkPlantingTime(const plantingTime& level, ScreenContract& expect) {
    if (tb::GameObject* b = expect.object("broomshovel", level.broomshovel))
        expect.startsDisabled(*b, "Animator", "broomshovel");
    checkSpray(expect, "shovelParticle", level.shovelParticle);
    checkSpray(expect, "showerParticle", level.showerParticle);
    // Hidden, either would leave the child with a tool and nowhere to take it.
    if (tb::GameObject* dirt = expect.named("dirt")) expect.startsActive(*dirt, "dirt");
    if (tb::GameObject* hole = expect.named("hole")) {
        expect.startsActive(*hole, "hole");
        // The first stroke uncovers the hole's picture.
        expect.startsDisabled(*hole, "Image", "hole");
    }
    for (const char* name : kTools)
        if (const ApplicatorListener* t = toolNamed(expect, name))
            expect.startsEnabled(t->gameObject(), "ApplicatorListener", name);
    checkBringsIn(expect, "broom", field::obj3, "shovell");
    checkBringsIn(expect, "shovell", field::obj2, "plantSeed");
    checkBringsIn(expect, "plantSeed", field::obj2, "shower");
    checkPlant(expect);
}

}  // namespace levels
