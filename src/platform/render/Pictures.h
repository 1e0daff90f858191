#pragma once
// Inside the drawing folder: decoding picture files once and rasterising SVGs at a pixel size.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/render/PictureCache.h"

struct SDL_Surface;

namespace tb::pictures {

// A decoded picture file: the SVG text, ready to rasterise at any size, or the PNG pixels.
struct Source {
    bool svg = false;
    std::string svgText;
    uint64_t contentKey = 0;        // of the SVG text, for the disk cache
    SDL_Surface* bitmap = nullptr;  // PNG and other bitmaps, owned
    std::string error;              // why it cannot be drawn, when it cannot
    ~Source();
};

// The picture in a file, decoded once per process and per version of the file. A missing or
// broken file gives a Source with an error.
const Source& loadFile(const std::filesystem::path& file);
// Goes up whenever a decoded picture is replaced (its file changed) or forgotten: a Source
// pointer kept since a lower generation may be gone.
uint64_t generation();
// A built-in picture by its made-up path, or nullptr when there is none of that name.
const Source* loadBuiltin(const std::string& path);

// The largest raster the game makes: 16384 pixels a side (what textures may have on common
// graphics hardware) and 64 M pixels (256 MiB) in all. The canvas is 1024 x 768, so a picture
// covering the largest screen, grown by a tween, stays far inside; a request beyond it comes from
// a broken picture or scene, and is refused rather than attempted.
inline constexpr int kLargestSide = 16384;
inline constexpr int64_t kLargestPixels = int64_t{1} << 26;

// What the rasteriser is given for a request of `width` x `height` pixels: with both sides, the
// box the picture is fitted in; with one of them 0, that side is the largest the bounds allow, so
// a picture of extreme proportions can never come out larger. Nothing for a request that is
// itself beyond the bounds, or has no side.
struct RasterBox {
    int width = 0, height = 0;
};
std::optional<RasterBox> rasterBox(int width, int height);
// Whether a raster of `width` x `height` pixels is what a request of `askW` x `askH` gives: inside
// its box (give or take the pixel the rasteriser rounds up), filling the side or sides asked for.
bool answersRequest(int askW, int askH, int width, int height);

// Rasterises an SVG so that it fits `width` x `height` pixels with its own proportions (one of
// them may be 0: taken from the other). nullptr on failure, and for a request or a result beyond
// the largest raster. The caller owns the surface. Safe to call from several threads at once.
// With `threads` > 1 a large picture is cut into bands rasterised side by side (where the picture
// allows it: see bandable).
SDL_Surface* rasterise(const Source& source, int width, int height, int threads = 1);

// A rasterised picture: freshly made, or as the disk cache kept it (still packed, so it can be
// unpacked straight into a texture).
struct Raster {
    SDL_Surface* surface = nullptr;  // owned
    std::optional<pictureCache::Entry> kept;
    Raster() = default;
    Raster(Raster&& other) noexcept;
    Raster& operator=(Raster&& other) noexcept;
    ~Raster();
    bool empty() const { return !surface && !kept; }
    int width() const;
    int height() const;
    // The pixels as a surface (unpacking a kept one on up to `threads` threads); the Raster
    // keeps owning it.
    SDL_Surface* toSurface(int threads = 1);
};

// The same as rasterise, looked up in the disk cache first and kept there after (unless `store`
// is false: the caller keeps it there itself).
Raster rasteriseCached(const Source& source, int width, int height, int threads, bool store = true);

// The disk cache's key of a font file's bytes together with the font library's version (0 when
// it cannot be read); worked out once per version of the file.
uint64_t fontContentKey(const std::filesystem::path& file);

// Whether a picture draws the same when cut into bands: nothing in it is measured in percent
// of the view (percent only in gradients of the shape's own box, and in stop offsets).
bool bandable(const std::string& svgText);

// Runs work(0) ... work(count - 1) on up to `threads` threads (the calling one included), each
// index once. SDL threads, so SDL's per-thread error text is freed when they end.
void parallelFor(size_t count, int threads, const std::function<void(size_t)>& work);
// The number of threads worth using for decoding and rasterising.
int workerThreads();

// Whether every pixel of a 32-bit surface is fully opaque (then it can be copied unblended).
bool opaque(SDL_Surface* surface);
// Whether any pixel of a 32-bit surface is not fully transparent.
bool drawsAnything(SDL_Surface* surface);

// Why SVG text is not a whole picture the game can draw (not well-formed XML, a root other than
// <svg>, or a size it gives itself beyond kLargestSide), if it is not.
std::optional<std::string> svgStructureProblem(const std::string& bytes);

}  // namespace tb::pictures
