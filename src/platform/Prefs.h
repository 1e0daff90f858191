#pragma once
// The preference store: string keys to 32-bit integers, an absent key reads 0. Reads are
// in-memory lookups (the selection screen reads nine keys every frame). Every write is saved at
// once, atomically (new file, flush, rename), so a crash never loses a finished level.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tb {

class PrefStore {
public:
    // A store kept only in memory.
    PrefStore() = default;
    // A store saved to `file`. An unreadable file is renamed aside with a warning and the store
    // starts empty.
    explicit PrefStore(std::filesystem::path file);

    int32_t getInt(std::string_view key) const {
        auto it = values_.find(key);
        return it == values_.end() ? 0 : it->second;
    }
    // Sets a key and saves at once; the write shows in the trace as `pref KEY VALUE`.
    void setInt(std::string_view key, int32_t value);
    bool has(std::string_view key) const { return values_.find(key) != values_.end(); }

    const std::optional<std::filesystem::path>& file() const { return file_; }
    // Where a broken file was moved to, if it was.
    const std::optional<std::filesystem::path>& setAside() const { return setAside_; }
    // The user's data folder: $XDG_DATA_HOME/tumblebrook or ~/.local/share/tumblebrook.
    static std::filesystem::path defaultFile();

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    void save() const;
    std::unordered_map<std::string, int32_t, Hash, std::equal_to<>> values_;
    std::optional<std::filesystem::path> file_;
    std::optional<std::filesystem::path> setAside_;
};

}  // namespace tb
