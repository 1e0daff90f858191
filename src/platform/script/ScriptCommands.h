#pragma once
// The script commands that need the input layer and off-screen drawing.
namespace tb {

class ScriptRunner;

// Adds `tap`, `drag`, `release` and `screenshot` to a script runner.
void addPointerCommands(ScriptRunner& runner);

}  // namespace tb
