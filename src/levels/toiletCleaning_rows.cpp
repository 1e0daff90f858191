#include "levels/toiletCleaning_rows.h"

#include "toolkit/RowEffects.h"

namespace levels {

using namespace kit;

tb::Routine backToScene(ApplicatorListener& tool) {
    const tb::Ref<ApplicatorListener> self(&tool);
    co_await tb::wait(3);
    fieldOf(*self, field::obj1).setActive(false);
    fieldOf(*self, field::obj3).setActive(true);
}

tb::Routine brushComes(ApplicatorListener& tool) {
    return handOver(tool, 2, field::obj);
}

tb::Routine commodeHandle(ApplicatorListener& tool) {
    return handOver(tool, 3, field::obj1);
}

std::vector<NamedToolStep> toiletToolSteps() {
    return {
        {"backToScene",
         backToScene,
         {},
         needs::all({needs::field(field::obj1), needs::field(field::obj3)})},
        {"brushComes", brushComes, {}, needs::field(field::obj)},
        {"commodeHandle", commodeHandle, {}, needs::field(field::obj1)},
    };
}

namespace {

constexpr auto kCounter = &ApplicatorListener::counter;
// The dirt's alpha after strokes 2, 4, 6, 8 and 10.
constexpr uint8_t kWipedAlpha[] = {200, 150, 100, 50, 20};

// The wiper and the brush take dirt away the same way: every second stroke it fades a little
// more, and from the twelfth on it is gone and `finish` runs, again on every later stroke.
// `alongside` names a second picture that fades with the dirt (the wiper's foam).
std::vector<CountedStep> wipedAway(Effects finish, const ToolField* alongside = nullptr) {
    std::vector<CountedStep> table;
    auto fadeTo = [&](uint8_t alpha) {
        Effects steps = {fade(alpha)};
        if (alongside) steps.push_back(fadeAlso(*alongside, alpha));
        return steps;
    };
    int32_t stroke = 2;
    for (uint8_t alpha : kWipedAlpha) {
        table.push_back(at(stroke, fadeTo(alpha)));
        stroke += 2;
    }
    Effects last = fadeTo(0);
    last.insert(last.end(), finish.begin(), finish.end());
    table.push_back(from(stroke, std::move(last)));
    return table;
}

}  // namespace

ToolGroup toiletRows() {
    const auto rubbing = cue(&shell::SoundManager::PlayRubbingSound);
    ToolGroup g;
    g.contact = {
        // The bottle empties onto the dirt: the cleaner shows on the floor, and 2 s later the
        // sponge comes.
        row(name("cleaner"), name("floordirt"),
            {show(field::obj), ownImage(false), start("spongeComes")}),
        // The sponge works the cleaner into foam. The cue comes first here, before the count.
        row(name("spongebob"), name("foam"),
            {rubbing, count(kCounter),
             byCount(kCounter, {at(2, {fade(40)}), at(4, {fade(70)}),
                                at(6, {fade(90), hide(field::obj)}), at(8, {fade(150)}),
                                at(10, {fade(200)}), at(12, {fade(255), start("spongeComes")})})}),
        // The wiper takes the dirt and the foam (its obj) away together.
        row(name("wiper"), name("floordirt"),
            {count(kCounter), rubbing,
             byCount(kCounter, wipedAway({show(field::obj2), start("backToScene")}, &field::obj))}),
        // While the spray is on the germs it shows its spraying picture (child 0) instead of
        // its own; the germs' animation starts with the first spray.
        row(name("handle"), name("germs"),
            {cue(&shell::SoundManager::PlayShowerSound), showOwnChild(0), ownImage(false),
             animateTarget(), count(kCounter), byCount(kCounter, {at(5, {start("brushComes")})})}),
        row(name("toiletCleaner"), name("commodedirt"),
            {count(kCounter), rubbing,
             byCount(kCounter, wipedAway({show(field::obj), start("commodeHandle")}))}),
    };
    // Between sprays the bottle shows its own picture again, whatever it touched.
    g.dragEnd = {dragRow("handle", {ownImage(true), hideOwnChild(0)})};
    return g;
}

}  // namespace levels
