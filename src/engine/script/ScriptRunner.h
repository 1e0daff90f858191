#pragma once
// The headless script language: one command a line, run against a live world.
//   wait 2.5 | back | expect screen NAME | expect active NAME | expect inactive NAME
//   expect pref KEY VALUE | expect cue METHOD | (with the input layer) tap, drag, release, screenshot
// Object names: NAME#n is the n-th object of that name in hierarchy order, tag:TAG#n the n-th
// with that tag, and each /i after it steps to child i.
#include <functional>
#include <istream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/World.h"

namespace tb {

// A failed script line; the runner prefixes "script line N: ".
class ScriptFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Ends a run between frames (a stop signal, a frame budget); `status` is the run's exit status.
class ScriptStopped : public std::runtime_error {
public:
    ScriptStopped(const std::string& why, int status) : std::runtime_error(why), status_(status) {}
    int status() const { return status_; }

private:
    int status_;
};

// The longest `wait` a script may ask for, in seconds (a little over three years).
constexpr double kMaxWaitSeconds = 1e8;
// How far a `drag ... by` may move, in canvas pixels either way (the canvas is 1024 x 768).
constexpr double kMaxDragPixels = 10000;

class ScriptRunner {
public:
    using Command = std::function<void(ScriptRunner&, const std::vector<std::string>& args)>;

    // Starts listening to the trace: `expect screen` and `expect cue` check what was heard from
    // here on, so a runner made before the start scene hears its first screen.
    explicit ScriptRunner(World& world);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Adds or replaces a command (the input layer adds tap, drag, release and screenshot).
    void addCommand(const std::string& name, Command command);
    // Runs every line; returns 0 when all passed, 1 after printing the first failure to `err`,
    // or the status of a ScriptStopped after printing why.
    int run(std::istream& script, std::ostream& err);
    // Runs one line (no comment or blank handling); throws ScriptFailure.
    void runLine(const std::string& line);

    World& world() const { return world_; }
    // The object a script name means. With `activeOnly`, only active objects count.
    GameObject& resolve(const std::string& name, bool activeOnly) const;
    // Like resolve, but nullptr instead of a failure.
    GameObject* find(const std::string& name, bool activeOnly) const;
    // Runs frames for a duration of simulated time.
    void advance(double seconds);
    // Runs one frame; every frame a script runs goes through here.
    void step();
    // Called before every frame the script runs; throws ScriptStopped to end the run there.
    void setFrameGuard(std::function<void()> guard) { guard_ = std::move(guard); }
    int currentLine() const { return line_; }

private:
    World& world_;
    std::map<std::string, Command> commands_;
    std::function<void()> guard_;
    // What the checks need of the trace, and no more: a long run keeps no history.
    int listener_ = 0;
    std::string lastScreen_;
    std::set<std::string> cuesSinceCheck_;
    int line_ = 0;
};

// Splits a line into words (spaces and tabs); a `#` that starts a word begins a comment.
std::vector<std::string> splitScriptLine(const std::string& line);

}  // namespace tb
