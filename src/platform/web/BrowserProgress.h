#pragma once
// Progress kept in the browser's storage, as the desktop keeps it in its save file: the same
// text (a JSON object of whole numbers), read with the same checks, and every write merged over
// what is stored at that moment, so a second tab of the game loses nothing of the first one's.
//
// Tabs take turns to write, as copies of the desktop game take the save's lock: a write waits
// for the page to give this tab its turn (web/page.js), which starts from the progress the last
// turn of any tab stored. Local storage alone cannot tell a tab that: each tab reads its own copy
// of it, which another tab's write reaches only a moment later, and a merge over that copy would
// drop what the other tab just stored.
#include <chrono>
#include <optional>
#include <string>

#include "engine/save/Prefs.h"

namespace tb::web {

class BrowserProgress : public PrefStorage {
  public:
    explicit BrowserProgress(std::string storageKey);

    // What is stored. Stored text that cannot be used (not a JSON object, too large) is kept
    // under "<key>.broken" for whoever wants to look at it, and the game starts from nothing; a
    // single value that is not a 32-bit whole number drops that key alone.
    Values load() override;
    // When the browser refuses the write (storage full, private mode, storage blocked), storage
    // keeps the last progress that was saved, the game plays on with what it has in memory (the
    // store offers the changes again a moment later), and problem() says why.
    std::optional<Values> save(const Values& changes, const Values& everything,
                               std::chrono::milliseconds patience) override;
    std::string problem() const override { return problem_; }

    // This tab's turn to write: saves what `store` has not saved yet over `last`, the progress the
    // last turn of any tab stored (nullopt when the page has no such record, and local storage is
    // the best there is). Returns the text stored, for the page to keep for the next turn.
    std::optional<std::string> takeTurn(PrefStore& store, std::optional<std::string> last);

  private:
    // What is stored now; nullopt when it cannot be used (then set aside as load() says).
    std::optional<Values> readStored();
    std::string key_;
    std::string problem_;
    // Waiting for the page to give this tab its turn, since then.
    std::optional<std::chrono::steady_clock::time_point> askedAt_;
    bool inTurn_ = false;
    std::optional<std::string> last_;
    std::optional<std::string> written_;
};

}  // namespace tb::web
