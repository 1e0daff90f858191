#pragma once
// The steps the tools' rows are written with, one builder per kind of step, so a level's rows
// read as a table:
//
//   row(name("flour"), name("bowl"), {ownImage(false), show(field::obj), start("Wait")})
//
// "Own" means the tool's own object, "target" the object it touched, `field::obj`..`field::obj3`
// and `field::Hand` the tool's object fields. Each builder also records what it needs of the
// scene (a field that names an object, a child, a component), from which --check derives the
// level's contract. A step that meets something missing ends the rest of the dispatch for that
// contact (the failure rule).
#include <cstdint>
#include <string>
#include <vector>

#include "shell/SoundManager.h"
#include "toolkit/ApplicatorListener.h"
#include "toolkit/Counted.h"
#include "toolkit/RowSteps.h"

namespace kit {

// One of the tool's object fields, with its name for --check's messages.
struct ToolField {
    tb::Ref<tb::GameObject> ApplicatorListener::*member;
    const char* name;
};

namespace field {
inline constexpr ToolField obj{&ApplicatorListener::obj, "obj"};
inline constexpr ToolField obj1{&ApplicatorListener::obj1, "obj1"};
inline constexpr ToolField obj2{&ApplicatorListener::obj2, "obj2"};
inline constexpr ToolField obj3{&ApplicatorListener::obj3, "obj3"};
inline constexpr ToolField Hand{&ApplicatorListener::Hand, "Hand"};
}  // namespace field

// The object a field of the tool names; an empty field throws MissingReference.
tb::GameObject& fieldOf(const ApplicatorListener& tool, const ToolField& f);

// What a step needs of the scene, for steps written outside this file (a level's own effects,
// the tool routines): --check reports each need the scene does not meet, with the object's path.
namespace needs {
// The field names an object.
Needs field(ToolField f);
// The field's object carries the component; `switchedOn`: it starts disabled, a step enables it.
Needs fieldWith(ToolField f, const char* className, bool switchedOn = false);
Needs fieldChild(ToolField f, size_t i);
// Child i of the field's object carries the component (starting disabled with `switchedOn`).
Needs fieldChildWith(ToolField f, size_t i, const char* className, bool switchedOn = false);
Needs own(const char* className, bool switchedOn = false);
Needs ownChild(size_t i);
Needs target(const char* className, bool switchedOn = false);
Needs targetChild(size_t i);
// All of them.
Needs all(std::vector<Needs> each);
}  // namespace needs

// --- rows ---
ContactRow row(Pick tool, Pick target, Effects effects, Condition when = nullptr);
ToolRow dragRow(std::string tool, Effects effects, Condition when = nullptr);
using rows::name;
using rows::tag;

// --- showing and hiding ---
Effect show(ToolField f);
Effect hide(ToolField f);
Effect hideTool();
Effect hideTarget();
Effect showOwnChild(size_t i);
Effect hideOwnChild(size_t i);
Effect showTargetChild(size_t i);
Effect hideTargetChild(size_t i);
Effect showChildOf(ToolField f, size_t i);
Effect hideChildOf(ToolField f, size_t i);

// --- components (switched on, or off with `false`) ---
Effect ownImage(bool on);
Effect targetImage(bool on);
Effect imageOf(ToolField f, bool on);
Effect ownCollider(bool on);
Effect targetCollider(bool on);
Effect colliderOf(ToolField f, bool on);
Effect ownTool(bool on);
Effect toolOf(ToolField f, bool on);
Effect ownIdle(bool on);
Effect idleOf(ToolField f, bool on);
// Freezes (or lets go) every tween of the tool: its runner is switched off.
Effect ownTweens(bool on);
Effect audioOf(ToolField f, bool on);
// Enables an animation player: its clip starts.
Effect animateTool();
Effect animateTarget();
Effect animate(ToolField f);

// --- pictures ---
// The target's image (and with fadeAlso, the image of a field's object) becomes white with
// this alpha byte.
Effect fade(uint8_t alpha);
Effect fadeAlso(ToolField f, uint8_t alpha);
// The target's image takes the tool's picture.
Effect targetTakesToolSprite();
// The target moves under the field's object, keeping its place on screen.
Effect targetUnder(ToolField f);
// The tool's local scale becomes (s, s, s).
Effect ownScale(float s);
// The tool goes back to where its latest drag began, at once.
Effect backToDragStart();

// --- sound, routines, the level script ---
Effect cue(void (shell::SoundManager::*play)());
// Starts a timed routine of the tool reached by name (see ToolRoutines.h).
Effect start(std::string routine);
// Calls a method of the tool by name after `seconds`; still delivered if the tool was hidden.
// Both this and start() pass on to --check what the registered step needs of the scene.
Effect later(std::string method, double seconds);
// Calls a method of the running level script through its class-wide instance.
template <class Script>
Effect callScript(void (Script::*method)()) {
    return [method](ApplicatorListener&, tb::GameObject&) { (Script::instance().*method)(); };
}

// --- conditions ---
Condition ownChildShown(size_t i);
Condition childShownOf(ToolField f, size_t i);
// Children 0..count-1 of the field's object all shown, or all hidden, looked up as `lookup` says.
Condition allChildrenShownOf(ToolField f, size_t count, Lookup lookup);
Condition allChildrenHiddenOf(ToolField f, size_t count, Lookup lookup);
// The steps run only while the condition holds; their needs count for --check all the same.
Effect onlyIf(Condition when, Effects effects);

// --- counted steps ---
// What a row does when a counter has reached a value: `at(4, …)` for exactly 4, `from(12, …)`
// for 12 and every later count.
using CountedStep = Counted<Effect>;
CountedStep at(int32_t count, Effects effects);
CountedStep from(int32_t count, Effects effects);
// Adds one to the tool's counter.
Effect count(int32_t ApplicatorListener::*counter);
// Runs the first step of the table that the counter's value now matches; none when no step does.
Effect byCount(int32_t ApplicatorListener::*counter, std::vector<CountedStep> table);

}  // namespace kit
