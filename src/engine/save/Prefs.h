#pragma once
// The preference store: string keys to 32-bit integers, an absent key reads 0. Reads are
// in-memory lookups (the selection screen reads nine keys every frame). Every write is saved at
// once through a storage; the desktop's is the save file (PrefFile.h), which merges with what
// other copies of the game saved, so two copies sharing one save never lose each other's keys.
//
// A save never holds up the game: one that cannot be made now (another copy holds the save's
// lock, the disk is full) is tried again a moment later from the frame loop, with every change
// made meanwhile, and a last time, waiting a little, when the run ends. Only then is progress
// lost, and the program says so and ends with a status of its own.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tb {

// Where the store's values live between runs: the save file on the desktop; a web build keeps
// them in the browser's storage instead.
class PrefStorage {
  public:
    using Values = std::map<std::string, int32_t, std::less<>>;
    virtual ~PrefStorage() = default;
    // Everything saved now (the store's starting values).
    virtual Values load() = 0;
    // Saves `changes` over what is saved at this moment, all of them or none, leaving every other
    // saved key as it is, and returns everything saved afterwards. When what is saved cannot be
    // read, `everything` (the store's own view) is the base instead. Waits at most `patience` for
    // another copy of the game to finish its own save. nullopt when nothing could be saved:
    // problem() says why, and the store offers the changes again later.
    virtual std::optional<Values> save(const Values& changes, const Values& everything,
                                       std::chrono::milliseconds patience) = 0;
    // Why saving does not work at the moment, in words for the player's log ("prefs.json cannot be
    // written: the disk is full (...)"): what the last save ran into, or what load() found (a
    // folder that cannot be written). Empty when saving works.
    virtual std::string problem() const = 0;
};

class PrefStore {
  public:
    // A store kept only in memory.
    PrefStore();
    // A store saved to the file at `file` (see PrefFile). Throws LoadError when something other
    // than a regular file is at that path.
    explicit PrefStore(std::filesystem::path file);
    explicit PrefStore(std::unique_ptr<PrefStorage> storage);
    // Saves what an earlier write could not (see finish()).
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    int32_t getInt(std::string_view key) const {
        auto it = values_.find(key);
        return it == values_.end() ? 0 : it->second;
    }
    // Sets a key and saves at once; the write shows in the trace as `pref KEY VALUE`. After the
    // save the store also holds what other copies of the game saved meanwhile.
    void setInt(std::string_view key, int32_t value);
    // Sets several keys as one change: they are saved together or not at all, so another copy
    // saving at the same moment sees either all of them or none (a character choice, which sets
    // one key to 1 and the other three to 0, can never be half seen).
    void setInts(const std::vector<std::pair<std::string, int32_t>>& changes);
    bool has(std::string_view key) const { return values_.find(key) != values_.end(); }
    // Keys set whose save has not succeeded yet (a full disk, a save held by a stuck copy).
    size_t unsaved() const { return pending_.size(); }
    // Tries again to save those now, without waiting, whenever the last try was (the display went
    // away, the storage's turn to write has come).
    void savePending();

    // Called every frame: tries again a save that could not be made, a moment after the last try.
    void saveIfDue();
    // Takes in what is saved now (another copy or tab of the game saved since), keeping this
    // run's unsaved changes over it.
    void reload();
    // The end of the run: saves what is still unsaved, waiting a little for a copy holding the
    // save. False when progress is lost after all, or the save could not be used at all; problem()
    // says why.
    bool finish();
    std::string problem() const { return storage_ ? storage_->problem() : std::string(); }

    PrefStorage* storage() const { return storage_.get(); }
    // The user's data folder: $XDG_DATA_HOME/tumblebrook or ~/.local/share/tumblebrook.
    static std::filesystem::path defaultFile();

  private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    void save(std::chrono::milliseconds patience);
    void adopt(const PrefStorage::Values& saved);
    // Warns of the storage's problem, once for each new one, and only once it has lasted a moment
    // unless `atOnce`.
    void sayProblem(bool atOnce);
    std::unordered_map<std::string, int32_t, Hash, std::equal_to<>> values_;
    PrefStorage::Values pending_;
    std::unique_ptr<PrefStorage> storage_;
    std::chrono::steady_clock::time_point nextTry_{};
    std::chrono::milliseconds retryIn_{10};
    std::string said_;
    std::optional<std::chrono::steady_clock::time_point> failingSince_;
    bool finished_ = false;
};

}  // namespace tb
