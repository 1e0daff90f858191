#pragma once
// The calls the game makes into the page's script (web/page.js) and into the browser. Each one
// is safe to make when the page has not set up its side: it then does nothing.
#include <optional>
#include <string>

namespace tb::web::bridge {

// The game now shows this screen (the page keeps its history in step with it).
void screenShown(const std::string& name);
// The first frame is on the canvas.
void firstFrameDrawn();
// The game stopped on an error it cannot play past (the page says so to the player).
void gameStopped(const std::string& message);
// Keeps the screen from sleeping while the page is shown, or lets it sleep again.
void keepAwake(bool on);
// Opens a web address in a new tab that cannot reach back into the game's page.
void openInNewTab(const std::string& address);

// Whether the browser stores the progress (the page shows a grown-up a small sign while not).
void progressKept(bool kept);

// Asks the page for a turn to write progress: tabs of the game take turns, and each turn starts
// from what the last one stored (web/page.js). False when the page orders nothing (a bare test
// page): the game then writes at once.
bool askProgressTurn();

// The browser's local storage. Reading gives nothing when the key is absent or storage cannot
// be used (blocked, private mode); writing returns the browser's error message on failure, in
// which case the stored value is unchanged.
std::optional<std::string> storageRead(const std::string& key);
std::optional<std::string> storageWrite(const std::string& key, const std::string& value);

}  // namespace tb::web::bridge
