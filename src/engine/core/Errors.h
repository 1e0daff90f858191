#pragma once
// The kinds of failure the engine knows: a reference the scene data did not provide (silent for
// the player, ends only the current event), broken data found while loading (fatal, exit 2), and a
// mistake in the game's own code (a call by a name that nothing registers, a name registered twice).
#include <stdexcept>
#include <string>

namespace tb {

// Thrown when game code dereferences an empty handle, asks for a child that does not exist, or
// for a component the object does not carry. Caught at every event boundary.
class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Broken scene data or assets: the message already names the file, the object path and the field.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A mistake in the game's own code, never in scene data: a delayed call, tween callback or call by
// name to a method nothing registers, or a class, method or contact group registered twice. The
// failure rule does not catch it, so a test or a debug build stops at once, naming the name.
class ProgrammerError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Whether a misspelt name in the game's code stops the program (debug builds and tests) or is
// only reported with --verbose (the release build a child plays, which must never stop).
bool strictNames();
void setStrictNames(bool on);
// Throws ProgrammerError when names are strict; otherwise reports `message` with --verbose.
void nameError(const std::string& message);

}  // namespace tb
