#pragma once
// One fixture for every level's tests: the level reached from the real start scene through real
// taps, played on by script lines and by hand-made pointer paths, with the trace read by frame.
// A level's test derives from LevelPlay and calls open() in its SetUp.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/motion/Tween.h"
#include "screens/frame_play.h"
#include "toolkit/ActionManager.h"
#include "toolkit/ApplicatorListener.h"

using namespace kit;

namespace tbtest {

// A rectangle on the canvas, in canvas pixels from the top-left corner.
struct CanvasBox {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool overlaps(const CanvasBox& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    bool within(const CanvasBox& o) const {
        return left >= o.left && right <= o.right && top >= o.top && bottom <= o.bottom;
    }
};
// The object's rectangle as drawn, or with `collider` the box its box collider reaches.
CanvasBox boxOf(const tb::GameObject& o, bool collider = false);
// Visits the object and everything below it in hierarchy order.
void walk(const tb::GameObject& o, const std::function<void(const tb::GameObject&)>& visit);
// Everything a child can change on a screen, in one line: which objects show, which images,
// buttons, colliders and tools are on, the tools' counters and where they rest. Objects named in
// `ignore` (hints and pops that animate on their own) are left out with what is below them, and
// so are the hint hands that come with the child's pauses.
std::string sceneState(const tb::GameObject& screen, const std::vector<std::string>& ignore = {});

// A script line written `times` times, each ending its line: "drag dirt to openbag" x 8.
std::string repeated(const std::string& line, int times);

// A small child's taps on everything: a script that taps every shown picture of the screen that
// lies on the canvas, once each ("tap plate#3" for the third shown "plate"), leaving out what
// `leaveOut` picks (buttons that rightly move the level on).
std::string tapsOnEverything(const tb::GameObject& screen,
                             const std::function<bool(const tb::GameObject&)>& leaveOut = {});

// A test case name made of any text: what the test framework does not take in a name becomes "_".
std::string caseName(std::string text);

// A drop where the tool has nothing to do, at the stage where that tool is the one to use.
struct WrongDrop {
    int stage;
    const char* drag;  // a script's drag without its verb: "dirt to bucket"
    // The tool as find() names it, where the drag's first word is not the one meant ("liquid#2").
    const char* tool = nullptr;
};
// The case's name in the test's: its drag's.
std::string dropName(const ::testing::TestParamInfo<WrongDrop>& info);

// The hint hand's picture; its fingertip is near the picture's top-left corner.
inline constexpr const char* kHintHand = "art/common/pointer.svg";
// Where a hint hand's fingertip is, on the canvas.
tb::Vec2 fingertip(const tb::GameObject& hand);

class LevelPlay : public ::testing::Test {
  protected:
    // From the start scene: `character` chosen, the level of selection button `key` opened and
    // its screen `screen` up. `start` becomes the frame the level's components start in.
    void open(const std::string& key, const std::string& screen,
              const std::string& character = "John");

    ::testing::AssertionResult play(const std::string& script) { return g.play(script); }
    // A level's course as script stages, one per thing the child does: plays the stages before
    // `upTo` (so a test plays exactly as far as it needs).
    ::testing::AssertionResult playStages(const std::vector<std::string>& stages, int upTo);
    // Steps until frame `frame`. Being past it already is a failure of the test (a script ran
    // longer than the moment to look at), reported with both frames.
    void stepTo(int64_t frame);

    // Objects are named as scripts name them ("dirt#3", "tag:garbage#2", "bowl/0") and counted
    // like `expect` counts them: hidden ones too. So with eight tools named "dirt", "dirt" is the
    // first even once it has been used and hidden; name the one meant with #n. tool(), flick()
    // and the queries below take names the same way.
    tb::GameObject& find(const std::string& name) const { return g.find(name); }
    bool shown(const std::string& name) const { return g.find(name).activeInHierarchy(); }
    bool draggable(const std::string& name) const { return tb::canBeDragged(g.find(name)); }
    // Whether the object carries an enabled component of that registered class.
    bool enabled(const std::string& name, const char* className) const;
    bool imageOn(const std::string& name) const;
    // The alpha byte of the object's image colour.
    int alpha(const std::string& name) const;
    ApplicatorListener& tool(const std::string& name) const;

    // The frame of the first or latest contact of that tool with that target, or -1.
    int64_t firstContact(const std::string& tool, const std::string& target) const;
    int64_t contact(const std::string& tool, const std::string& target) const;
    int64_t click(const std::string& name) const { return g.lastFrame("click", name); }
    // How many events of that kind and detail the trace holds.
    int count(const std::string& kind, const std::string& detail) const;
    // The cues of one frame, in order.
    std::vector<std::string> cuesAt(int64_t frame) const { return g.events("cue", frame); }

    // Plays a wrong drop (at its stage already): half a second later nothing on `screen` has
    // changed, the tool rests where it did, and the level has not been finished.
    void expectNothingChangedBy(const WrongDrop& drop, const std::string& screen);

    // Presses at the centre of `name`, moves through the canvas points in steps of a few pixels
    // and lets go: a drag along a path of its own, not the script's straight line. With `hold`
    // the finger stays down at the path's end until letGo().
    void dragAlong(const std::string& name, const std::vector<tb::Vec2>& path, bool hold = false);
    void letGo();
    // A child's flick: press, move onto `target` and release, all in one frame; then the frame
    // in which the drop lands.
    void flick(const std::string& name, const std::string& target);
    // A tap at a canvas point, press and release a frame apart: a finger that lands wherever it
    // lands, not on an object's centre.
    void tapAt(tb::Vec2 point);

    // The hint hands drawn now: a hand picture shown, its image on and not faded out.
    std::vector<const tb::GameObject*> hintsShown() const;
    // What a tap at the hand's fingertip would reach through the real hit testing: the object
    // whose enabled button or drag handler it would press, or nullptr when nothing answers there.
    const tb::GameObject* pointedAt(const tb::GameObject& hand) const;

    // Whether a root object of that name (a particle burst) is alive.
    bool burstShown(const std::string& name) const;
    // Whether a move tween of the object is under way.
    bool moving(const std::string& name) const;
    tb::Vec3 at(const std::string& name) const { return g.find(name).worldPosition(); }
    // What a child can pick up now on the screen lies fully on the canvas, apart from the other
    // such tools, and off every object a row brings it to: resting on its target, a tool could
    // never touch it anew. The rows are every group's, so no level needs its own list.
    ::testing::AssertionResult toolsRestApart(const std::string& screen) const;
    // The tools a child can pick up now on the screen (shown, draggable, with a picture).
    std::vector<const tb::GameObject*> toolsAtHand(const std::string& screen) const;

    Game g;
    int64_t start = 0;

  private:
    void send(tb::PointerEvent::Kind kind, tb::Vec2 at, bool step = true);
    tb::Vec2 held_;  // where a held dragAlong() stopped
};

}  // namespace tbtest
