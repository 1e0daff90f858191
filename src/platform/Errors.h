#pragma once
// The two kinds of failure the engine knows: a reference the scene data did not provide (silent
// for the player, ends only the current event) and broken data found while loading (fatal, exit 2).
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

}  // namespace tb
