#pragma once
// The preference store: string keys to 32-bit integers, an absent key reads 0. Reads are
// in-memory lookups (the selection screen reads nine keys every frame). Every write is saved at
// once through a storage; the desktop's is the save file (PrefFile.h), which merges with what
// other copies of the game saved, so two copies sharing one save never lose each other's keys.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tb {

// Where the store's values live between runs: the save file on the desktop; a web build keeps
// them in the browser's storage instead.
class PrefStorage {
  public:
    using Values = std::map<std::string, int32_t, std::less<>>;
    virtual ~PrefStorage() = default;
    // Everything saved now (the store's starting values).
    virtual Values load() = 0;
    // Saves `changes` over what is saved at this moment, leaving every other saved key as it is,
    // and returns everything saved afterwards. When what is saved cannot be read, `everything`
    // (the store's own view) is the base instead. nullopt when nothing could be saved: the
    // store keeps the changes and offers them again with its next write.
    virtual std::optional<Values> save(const Values& changes, const Values& everything) = 0;
};

class PrefStore {
  public:
    // A store kept only in memory.
    PrefStore();
    // A store saved to the file at `file` (see PrefFile). Throws LoadError when something other
    // than a regular file is at that path.
    explicit PrefStore(std::filesystem::path file);
    explicit PrefStore(std::unique_ptr<PrefStorage> storage);
    // Saves what an earlier write could not.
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
    bool has(std::string_view key) const { return values_.find(key) != values_.end(); }
    // Keys set whose save has not succeeded yet (a full disk, a save held by a stuck copy).
    size_t unsaved() const { return pending_.size(); }
    // Tries again to save those (the destructor does too).
    void savePending();

    PrefStorage* storage() const { return storage_.get(); }
    // The user's data folder: $XDG_DATA_HOME/tumblebrook or ~/.local/share/tumblebrook.
    static std::filesystem::path defaultFile();

  private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    void save();
    void adopt(const PrefStorage::Values& saved);
    std::unordered_map<std::string, int32_t, Hash, std::equal_to<>> values_;
    PrefStorage::Values pending_;
    std::unique_ptr<PrefStorage> storage_;
};

}  // namespace tb
