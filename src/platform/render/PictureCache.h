#pragma once
// Inside the drawing folder: rasterised pictures kept on disk between runs, so a second start or a
// second visit to a screen decodes a bitmap instead of rasterising its SVGs again.
//
// Entries are keyed by the SVG's content and the size asked of the rasteriser, so an edited
// picture or another window size simply misses. Each entry is written to a file of its own under
// a temporary name and renamed into place, so a reader never sees half of one; a damaged, stale
// or foreign entry is removed and rebuilt. A reader trusts nothing in an entry: it opens only a
// regular file and never waits on one, and every size in it must fit the request before anything
// is allocated for it. The cache is only ever a shortcut: when the folder is missing, unwritable
// or full of junk, pictures are rasterised as if there were no cache.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

struct SDL_Surface;

namespace tb::pictureCache {

// The folder entries live in; empty (the default) keeps nothing on disk.
void setFolder(std::filesystem::path folder);
const std::filesystem::path& folder();
bool enabled();

// The key of a picture's content.
uint64_t contentKey(std::string_view bytes);

// A rasterised picture as kept on disk: its size, whether every pixel is opaque, and its pixels
// (32-bit ARGB) still packed.
struct Entry {
    uint64_t content = 0;
    int askWidth = 0, askHeight = 0;
    int width = 0, height = 0;
    bool opaque = false;
    std::vector<unsigned char> packed;
};

// The entry kept for this content and asked size, or nothing. Safe from several threads at once.
std::optional<Entry> find(uint64_t content, int askWidth, int askHeight);
// Words drawn with a font: no request says their size (a line is as wide and as tall as the font
// makes it), so their entries are found by content alone and held to the sizes any raster may
// have. `content` covers the font, the words and how they are drawn.
std::optional<Entry> findWords(uint64_t content);
bool storeWords(uint64_t content, SDL_Surface* surface);
// Where that entry is kept (in the folder set).
std::filesystem::path entryFile(uint64_t content, int askWidth, int askHeight);
// Unpacks an entry's pixels into rows of `pitch` bytes (32-bit ARGB), a large one on up to
// `threads` threads; false, and the entry is removed from the disk, when its pixels are damaged.
bool unpack(const Entry& entry, void* pixels, int pitch, int threads = 1);
// The same into a new surface (SDL_PIXELFORMAT_ARGB8888, the caller frees it), or nullptr.
SDL_Surface* unpackSurface(const Entry& entry, int threads = 1);
// Keeps a rasterised picture, packing a large one on up to `threads` threads; false when it could
// not be written. Safe from several threads.
bool store(uint64_t content, int askWidth, int askHeight, SDL_Surface* surface, int threads = 1);
// Pixels somewhere in memory (a surface's, a texture's) in an SDL pixel format of 32 bits.
// `opaque`: every pixel is opaque, whatever the fourth byte holds (a window's 32-bit RGB).
struct Pixels {
    const void* pixels = nullptr;
    int pitch = 0;
    uint32_t format = 0;
    int width = 0, height = 0;
    bool opaque = false;
};
// The same from pixels that are only read, a band at a time, so they can be another thread's
// texture while the game draws with it.
bool storePixels(uint64_t content, int askWidth, int askHeight, const Pixels& pixels,
                 int threads = 1);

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
