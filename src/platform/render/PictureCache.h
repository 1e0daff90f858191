#pragma once
// Inside the drawing folder: rasterised pictures kept on disk between runs, so a second start or a
// second visit to a screen decodes a bitmap instead of rasterising its SVGs again.
//
// Entries are keyed by the SVG's content and the size asked of the rasteriser, so an edited
// picture or another window size simply misses. Each entry is written to a file of its own under
// a temporary name and renamed into place, so a reader never sees half of one; a damaged, stale
// or foreign entry is removed and rebuilt. The cache is only ever a shortcut: when the folder is
// missing, unwritable or full of junk, pictures are rasterised as if there were no cache.
#include <cstdint>
#include <filesystem>
#include <string_view>

struct SDL_Surface;

namespace tb::pictureCache {

// The folder entries live in; empty (the default) keeps nothing on disk.
void setFolder(std::filesystem::path folder);
const std::filesystem::path& folder();
bool enabled();

// The key of a picture's content.
uint64_t contentKey(std::string_view bytes);

// The rasterised picture kept for this content and asked size (32-bit RGBA), or nullptr. The
// caller owns the surface. Safe to call from several threads at once.
SDL_Surface* find(uint64_t content, int askWidth, int askHeight);
// Keeps a rasterised picture; false when it could not be written. Safe from several threads.
bool store(uint64_t content, int askWidth, int askHeight, SDL_Surface* surface);

// Whether a picture of this content was decoded successfully before (its check can be skipped),
// and remembering that it was.
bool knownGood(uint64_t content);
void rememberGood(uint64_t content);

// What the cache did since the folder was set (tests, --stats and benchmarks).
struct Counters {
    int hits = 0;      // entries read
    int misses = 0;    // asked for and not there
    int rejected = 0;  // there but damaged or stale, removed
    int written = 0;   // entries stored
};
Counters counters();

// Removes the oldest entries while the folder holds more than `bytes` (done once per run before
// the first entry is written, with the default budget).
void trim(uintmax_t bytes);

}  // namespace tb::pictureCache
