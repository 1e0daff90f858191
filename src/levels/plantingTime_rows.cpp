#include "levels/plantingTime_rows.h"

#include <string>

#include "levels/plantingTime.h"
#include "toolkit/RowContract.h"
#include "toolkit/RowEffects.h"

namespace levels {

using namespace kit;

namespace {

// One size step of the dig: the hole (obj) and the heap of earth behind it (obj1) grow to these
// scales. Stroke 5 has no step, so the child feels the sixth one finish the hole.
struct DigStep {
    int32_t stroke;
    float hole;
    float heap;
};
constexpr DigStep kDigSteps[] = {
    {1, 0.3f, 1.2f}, {2, 0.5f, 1.5f}, {3, 0.7f, 2.0f}, {4, 0.9f, 2.5f}, {6, 1.0f, 3.0f}};
constexpr int32_t kLastStroke = 6;
// Seconds from the step that finishes a tool's work to the next tool being brought in.
constexpr double kNextToolDelay = 2;

// Grows an object of the tool's to (s, s, 0) at one scale unit a second: a tween, not a jump, so
// quick strokes overlap, and the latest, which has the furthest to go, finishes last.
Effect growTo(ToolField f, float s) {
    return {[=](ApplicatorListener& self, tb::GameObject&) {
                self.ScaleToFunction(fieldOf(self, f), 1, 0, s, tb::Ease::linear,
                                     tb::LoopType::none);
            },
            needs::field(f)};
}

// The delayed call of one of the tool steps below, which brings the next tool in.
Effect nextLater(const std::string& method) {
    return later(method, kNextToolDelay);
}

std::vector<CountedStep> digTable() {
    std::vector<CountedStep> table;
    for (const DigStep& s : kDigSteps) {
        Effects grow = {growTo(field::obj, s.hole), growTo(field::obj1, s.heap)};
        if (s.stroke == kLastStroke) grow.push_back(nextLater("seeding"));
        table.push_back(at(s.stroke, std::move(grow)));
    }
    return table;
}

// Watering k shows plant picture k-1 in place of the one before.
std::vector<CountedStep> growTable() {
    std::vector<CountedStep> table;
    for (size_t i = 0; i < kPlantStages; ++i) {
        Effects grow = {showChildOf(field::obj, i)};
        if (i > 0) grow.push_back(hideChildOf(field::obj, i - 1));
        table.push_back(at(static_cast<int32_t>(i + 1), std::move(grow)));
    }
    return table;
}

}  // namespace

tb::Routine done(ApplicatorListener& tool) {
    const tb::Ref<ApplicatorListener> self(&tool);
    co_await tb::wait(2);
    enableImage(*self->obj1);
    enableImage(*self->obj2);
    co_await tb::wait(2);
    plantingTime::instance().done->setActive(true);
    self->gameObject().setActive(false);
}

std::vector<NamedToolStep> plantingToolSteps() {
    using needs::fieldWith;
    return {
        // The broom's: the shovel (obj3) is brought in by its own animation.
        {"shovel",
         {},
         [](ApplicatorListener& t) { enableAnimator(*t.obj3); },
         fieldWith(field::obj3, "Animator", true)},
        // The shovel's: the seed (obj2) is brought in, the shovel has done its work.
        {"seeding",
         {},
         [](ApplicatorListener& t) {
             enableAnimator(*t.obj2);
             t.gameObject().setActive(false);
         },
         fieldWith(field::obj2, "Animator", true)},
        // The seed's, delivered although the seed hid itself: the can (obj2) is brought in.
        {"showering",
         {},
         [](ApplicatorListener& t) { enableAnimator(*t.obj2); },
         fieldWith(field::obj2, "Animator", true)},
        // The visitors' pictures wait switched off until the flower is out.
        {"done",
         done,
         {},
         needs::all(
             {fieldWith(field::obj1, "Image", true), fieldWith(field::obj2, "Image", true)})},
    };
}

ToolGroup plantingRows() {
    ToolGroup g;
    g.contact = {
        row(name("broom"), name("dirt"),
            {show(field::obj), hide(field::obj1), hide(field::obj2), nextLater("shovel")}),
        row(name("shovell"), name("hole"),
            {count(&ApplicatorListener::shovelCount), targetImage(true),
             callScript(&plantingTime::shovel), show(field::obj1),
             byCount(&ApplicatorListener::shovelCount, digTable())}),
        row(name("plantSeed"), name("hole"),
            {show(field::obj), hideTool(), nextLater("showering")}),
        row(name("shower"), name("hole"),
            {count(&ApplicatorListener::showerCount), callScript(&plantingTime::shower),
             cue(&shell::SoundManager::PlayShoweringSound),
             byCount(&ApplicatorListener::showerCount, growTable()),
             onlyIf(childShownOf(field::obj, kPlantStages - 1), {start("done")})}),
    };
    g.dragEnd = {
        dragRow("shovell", {callScript(&plantingTime::shovell)}),
        dragRow("shower", {callScript(&plantingTime::showerStop)}),
    };
    return g;
}

}  // namespace levels
