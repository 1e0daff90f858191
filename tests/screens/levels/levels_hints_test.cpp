// The next step always shows: every level played stage by stage from the real start scene, and at
// the start of every stage the child waits with hands off. Within a few seconds a hint hand must
// show, and a tap at its fingertip must reach what the child touches next (the tool to pick up,
// the button to press), through the real hit testing. Once the completion card is up, the hand
// shows the home button.
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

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

namespace {

// A tool whose work is over while it is still on the screen: the seconds after its last stroke,
// until the next tool comes or the card shows. The course step's own strokes are played, not its
// closing wait, which is the time watched.
struct FinishedTool {
    const char* level;
    size_t step;
    const char* tool;
};

const FinishedTool kFinishedTools[] = {
    {"planting", 3, "shower"},       // the flower is out, the card comes 4 s later
    {"toilet", 3, "wiper"},          // the floor shines, the room comes back 3 s later
    {"toilet", 5, "toiletCleaner"},  // the bowl shines, the flush comes 3 s later
    {"dishes", 13, "dishCleaner"},   // the last plate rinsed, the card comes 6 s later
};

void PrintTo(const FinishedTool& t, std::ostream* os) {
    *os << t.level << " " << t.tool;
}

const LevelCourse& courseNamed(const std::string& name) {
    for (const LevelCourse& c : courses())
        if (c.name == name) return c;
    throw std::runtime_error("no course " + name);
}

// The script without its `wait` lines, and the seconds they wait in all.
std::pair<std::string, double> withoutWaits(const std::string& script) {
    std::istringstream lines(script);
    std::string kept;
    double waited = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("wait ", 0) == 0)
            waited += std::stod(line.substr(5));
        else
            kept += line + "\n";
    return {kept, waited};
}

class NoHandForFinishedWork : public LevelPlay, public ::testing::WithParamInterface<FinishedTool> {
  protected:
    void SetUp() override {
        const LevelCourse& c = courseNamed(GetParam().level);
        open(c.key, c.screen);
    }
};

}  // namespace

TEST_P(NoHandForFinishedWork, NoHandTakesTheToolBackToItsDoneJob) {
    const LevelCourse& c = courseNamed(GetParam().level);
    std::string script = c.opening;
    for (size_t i = 0; i < GetParam().step; ++i) script += c.steps[i].script;
    const auto [strokes, watch] = withoutWaits(c.steps[GetParam().step].script);
    ASSERT_TRUE(play(script + strokes));
    const int64_t from = g.frame();
    while (g.frame() < from + static_cast<int64_t>(watch * 60)) {
        g.step();
        for (const tb::GameObject* hand : hintsShown()) {
            const tb::GameObject* at = pointedAt(*hand);
            ASSERT_FALSE(at && at->name() == GetParam().tool)
                << hand->path() << " takes " << at->path() << " back to its job "
                << (g.frame() - from) / 60.0 << " s after its last stroke";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachLevel, NoHandForFinishedWork, ::testing::ValuesIn(kFinishedTools),
                         [](const auto& info) {
                             return std::string(info.param.level) + "_" + info.param.tool;
                         });
