#pragma once
// The save file: a JSON object of whole numbers, `prefs.json` in the user's data folder.
//
// Copies of the game may share it (a double tap on a launcher, a scripted run beside the game), so
// every save happens under a lock (`prefs.json.lock`): read what is saved now, put this run's
// changes over it, write a new file, fsync it, rename it over the old one, fsync the folder. A
// crash at any moment leaves either the old file or the new one, never a mix.
//
// What is found is trusted only as far as it checks out: a file that does not parse, is not an
// object or is larger than kMaxSaveBytes is renamed aside to `prefs.json.broken` (`.broken2`, ...)
// and the game starts from nothing; a single value that is not a 32-bit whole number (a string, a
// fraction, a number too large even for a double) drops that key alone. Something that is not a
// regular file at the path (a folder, a FIFO, a device) is refused before anything is touched.
//
// A save that is a symbolic link (a save kept in a synced folder, say) is written through to the
// file it names: the new file is made and renamed beside that file, and the lock sits beside it,
// so copies reaching the save by different paths still agree.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Files.h"
#include "engine/save/Prefs.h"

namespace tb {

// Larger than any real save by far (thirteen keys); a larger file is set aside unread.
constexpr size_t kMaxSaveBytes = 1 << 20;

// What the text of a save holds.
struct SavedValues {
    PrefStorage::Values values;
    std::vector<std::string> dropped;   // keys whose value was not a 32-bit whole number
    std::optional<std::string> broken;  // why the text as a whole is unusable
};
SavedValues parseSavedValues(std::string_view text);
// Says which keys of the save at `where` were left out, if any.
void warnDroppedKeys(const std::string& where, const std::vector<std::string>& dropped);
// The text a save is written as: sorted keys, one a line.
std::string formatSavedValues(const PrefStorage::Values& values);

// A window of the game claims its save for as long as it runs (`prefs.json.window.lock`, beside the
// file a linked save names): a second window on the same save would show progress the first one
// keeps changing under it. nullopt with `error` when the claim fails; `busy` says whether another
// window holds it.
std::optional<files::FileLock> claimSaveForWindow(const std::filesystem::path& file,
                                                  std::string& error, bool& busy);

class PrefFile : public PrefStorage {
  public:
    // Throws LoadError when something other than a regular file is at `file`.
    explicit PrefFile(std::filesystem::path file);

    // Also finds out whether a save could be made at all (a read-only folder), for problem().
    Values load() override;
    std::optional<Values> save(const Values& changes, const Values& everything,
                               std::chrono::milliseconds patience) override;
    std::string problem() const override { return problem_; }

    const std::filesystem::path& path() const { return file_; }
    // Where an unusable file was moved to, the last time one was.
    const std::optional<std::filesystem::path>& setAside() const { return setAside_; }

  private:
    enum class Saved { Usable, SetAside, Refused };
    // Finds the file the save is (through its links), into at_; false with problem() set when
    // the links cannot be followed.
    bool resolve();
    // Reads what is saved now (nothing saved reads as no keys) and deals with what is wrong with
    // it: an unusable file is moved aside, something that is not a file refused.
    Saved readSaved(Values& out, bool atStart);
    bool moveAside(const std::string& problem, bool atStart);
    void removeDeadRunsTemps() const;
    // Notes why progress is not saved (for problem()) and gives nothing.
    std::nullopt_t unsaved(const std::string& why);
    std::filesystem::path file_;
    // The file the save is at the moment: file_, or what its links name.
    std::filesystem::path at_;
    std::optional<std::filesystem::path> setAside_;
    std::string problem_;
    // A broken file that could not be moved aside is never written over: it may be all that is
    // left of a child's progress.
    bool keepOff_ = false;
};

}  // namespace tb
