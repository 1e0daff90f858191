// The next step always shows: every level played stage by stage from the real start scene, and at
// the start of every stage the child waits with hands off. Within a few seconds a hint hand must
// show, and a tap at its fingertip must reach what the child touches next (the tool to pick up,
// the button to press), through the real hit testing. Once the completion card is up, the hand
// shows the home button.
#include <sstream>

#include "screens/levels/LevelCourses.h"

using tbtest::courses;
using tbtest::LevelCourse;
using tbtest::LevelPlay;

namespace {

// How long a still child waits for a hint.
constexpr int64_t kWithin = 5 * 60;

struct StageCase {
    size_t level;
    size_t step;
};

std::vector<StageCase> allStages() {
    std::vector<StageCase> cases;
    for (size_t l = 0; l < courses().size(); ++l)
        for (size_t s = 0; s < courses()[l].steps.size(); ++s) cases.push_back({l, s});
    return cases;
}

void PrintTo(const StageCase& c, std::ostream* os) {
    *os << courses()[c.level].name << " before step " << c.step;
}

// Whether the object answers to one of the names or "tag:" tags in `names`.
bool answersTo(const tb::GameObject& o, const std::string& names) {
    std::istringstream words(names);
    for (std::string w; words >> w;)
        if (w.rfind("tag:", 0) == 0 ? o.tag() == w.substr(4) : o.name() == w) return true;
    return false;
}

class HintAtEveryStage : public LevelPlay, public ::testing::WithParamInterface<StageCase> {
  protected:
    const LevelCourse& course() const { return courses()[GetParam().level]; }
    void SetUp() override { open(course().key, course().screen); }
};

}  // namespace

TEST_P(HintAtEveryStage, AStillChildIsShownWhatToTouchNext) {
    const LevelCourse& c = course();
    std::string script = c.opening;
    for (size_t i = 0; i < GetParam().step; ++i) script += c.steps[i].script;
    ASSERT_TRUE(play(script));
    const std::string& next = c.steps[GetParam().step].next;
    const int64_t from = g.frame();
    std::string seen;
    while (g.frame() < from + kWithin) {
        g.step();
        for (const tb::GameObject* hand : hintsShown()) {
            const tb::GameObject* at = pointedAt(*hand);
            if (at && answersTo(*at, next)) {
                SUCCEED() << hand->path() << " shows " << at->path() << " after "
                          << (g.frame() - from) / 60.0 << " s";
                return;
            }
            const std::string what = hand->path() + " at " + (at ? at->path() : "nothing");
            if (seen.find(what) == std::string::npos) seen += "\n  " + what;
        }
    }
    FAIL() << "no hint showed " << next << " within " << kWithin / 60 << " s"
           << (seen.empty() ? " (no hint hand showed at all)" : "; hands seen:" + seen);
}

INSTANTIATE_TEST_SUITE_P(EachLevel, HintAtEveryStage, ::testing::ValuesIn(allStages()),
                         [](const auto& info) {
                             return std::string(courses()[info.param.level].name) + "_" +
                                    std::to_string(info.param.step);
                         });
