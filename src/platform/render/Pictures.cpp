#include "platform/render/Pictures.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include "engine/core/Errors.h"
#include "platform/render/PictureCache.h"
#include "platform/render/Render.h"

namespace tb {
namespace pictures {
namespace {

// A file's identity for the caches: a file replaced on disk (same path, new size or time) is
// decoded again.
struct Version {
    uintmax_t size = 0;
    std::filesystem::file_time_type time{};
    bool operator==(const Version&) const = default;
};

// Uses the error_code overloads, so a missing or unreadable file gives nothing instead of
// throwing. Callers treat nothing as "missing".
std::optional<Version> versionOf(const std::filesystem::path& file) {
    std::error_code ec;
    Version v;
    v.size = std::filesystem::file_size(file, ec);
    if (ec) return std::nullopt;
    v.time = std::filesystem::last_write_time(file, ec);
    if (ec) return std::nullopt;
    return v;
}

// The Source is held by pointer, so its address stays put when the entry is moved into the map.
struct Cached {
    Version version;
    std::unique_ptr<Source> source;
};

// Keys are normalised file paths, or "builtin:" plus a made-up path, which keeps the two kinds
// apart. There is no lock, so worker threads must stay away from it.
std::map<std::string, Cached>& cache() {
    static std::map<std::string, Cached> c;
    return c;
}

// Counts the times a decoded picture was replaced or forgotten (see generation()).
uint64_t gGeneration = 0;

std::map<std::string, std::string>& builtins() {
    static std::map<std::string, std::string> b;
    return b;
}

// Only the file's side is lowered, so `ext` must be given in lower case with its dot: "A.SVG"
// matches ".svg".
bool hasExtension(const std::filesystem::path& file, const char* ext) {
    std::string e = file.extension().string();
    std::transform(e.begin(), e.end(), e.begin(),
                   [](unsigned char ch) { return std::tolower(ch); });
    return e == ext;
}

bool looksLikeSvg(const std::string& bytes) {
    // Skips white space and the three bytes of a UTF-8 byte order mark before looking: a mark
    // followed by "<?xml" finds '<' at index 3. A text of nothing but those bytes is not taken for
    // an SVG.
    const auto start = bytes.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    return start != std::string::npos && bytes[start] == '<';
}

// Decodes picture bytes. Runs on worker threads during the start-up warm-up, so it touches no
// shared state.
std::unique_ptr<Source> decode(const std::string& bytes, const std::string& name, bool svgByName) {
    auto s = std::make_unique<Source>();
    if (bytes.empty()) {
        s->error = "the picture \"" + name + "\" is empty";
        return s;
    }
    if (svgByName || looksLikeSvg(bytes)) {
        s->svg = true;
        s->contentKey = pictureCache::contentKey(bytes);
        // A picture of this very content decoded before: rasterising a probe would only repeat it.
        if (pictureCache::knownGood(s->contentKey)) {
            s->svgText = bytes;
            return s;
        }
        // Text that is not a whole <svg> document, or too large a one, is refused before the
        // rasteriser sees it: its parser would keep a little memory for good on such text, and
        // draw whatever part of it it understood.
        if (auto problem = svgStructureProblem(bytes)) {
            s->error = "the SVG picture \"" + name + "\" is broken (" + *problem + ")";
            return s;
        }
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        // The probe is fitted in 64 x 64, so that no proportions can make it large.
        SDL_Surface* probe = rw && IMG_isSVG(rw) ? IMG_LoadSizedSVG_RW(rw, 64, 64) : nullptr;
        if (rw && !probe && !IMG_isSVG(rw)) SDL_SetError("no <svg> element");
        if (rw) SDL_RWclose(rw);
        if (!probe || probe->w <= 0 || probe->h <= 0) {
            s->error = "cannot decode the SVG picture \"" + name + "\" (" + SDL_GetError() + ")";
        } else if (!drawsAnything(probe)) {
            s->error = "the SVG picture \"" + name + "\" draws nothing";
        } else {
            s->svgText = bytes;
            pictureCache::rememberGood(s->contentKey);
        }
        if (probe) SDL_FreeSurface(probe);
        return s;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* raw = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!raw) {
        s->error = "cannot decode the picture \"" + name + "\" (" + SDL_GetError() + ")";
        return s;
    }
    s->bitmap = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!s->bitmap)
        s->error = "cannot convert the picture \"" + name + "\" (" + SDL_GetError() + ")";
    return s;
}

std::optional<std::string> readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    // An empty file inserts nothing and leaves an empty string, which decode reports as empty; a
    // file that cannot be opened gives nothing and is reported as unreadable.
    s << in.rdbuf();
    return std::move(s).str();
}

std::unique_ptr<Source> decodeFile(const std::filesystem::path& file) {
    const std::string name = file.string();
    auto bytes = readFile(file);
    if (!bytes) {
        auto s = std::make_unique<Source>();
        s->error = "cannot read the picture \"" + name + "\"";
        return s;
    }
    return decode(*bytes, name, hasExtension(file, ".svg"));
}

void ensureImageInit() {
    // SDL_image starts its PNG decoder lazily and without a lock; start it once here, on the main
    // thread, before any worker decodes.
    static const bool once = [] {
        shutDownSdlAtExit();
        IMG_Init(IMG_INIT_PNG);
        return true;
    }();
    (void)once;
}

}  // namespace

const Source& loadFile(const std::filesystem::path& file) {
    ensureImageInit();
    const std::string key = file.lexically_normal().string();
    const auto version = versionOf(file);
    auto& c = cache();
    auto it = c.find(key);
    if (it != c.end() && version && it->second.version == *version) return *it->second.source;
    if (!version) {
        // Missing: not kept, so a file that appears later is found.
        static Source missing;
        missing.error = "the picture \"" + file.string() + "\" is missing";
        return missing;
    }
    Cached entry{*version, decodeFile(file)};
    auto& slot = c[key];
    if (slot.source) ++gGeneration;
    slot = std::move(entry);
    return *slot.source;
}

Source::~Source() {
    if (bitmap) SDL_FreeSurface(bitmap);
}

uint64_t generation() {
    return gGeneration;
}

// Built-ins have no file version to compare, so an entry stays until addBuiltinPicture or
// forgetDecodedPictures drops it. An empty slot is decoded here, as SVG whatever its name.
const Source* loadBuiltin(const std::string& path) {
    auto b = builtins().find(path);
    if (b == builtins().end()) return nullptr;
    auto& slot = cache()["builtin:" + path];
    if (!slot.source) slot.source = decode(b->second, path, true);
    return slot.source.get();
}

namespace {

SDL_Surface* rasteriseWhole(const std::string& svg, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width, height);
    // The sized SVG loader leaves the stream open, so it is closed here even when loading failed.
    SDL_RWclose(rw);
    return s;
}

// The root element's size and view box, as the rasteriser reads them.
struct RootBox {
    // tagEnd is the index of the '>', which the tag text leaves out; what follows the tag
    // therefore starts with that '>'.
    size_t tagStart = 0, tagEnd = 0;  // the "<svg ...>" tag
    float width = 0, height = 0;      // the natural size
    float vbX = 0, vbY = 0, vbW = 0, vbH = 0;
};

// Where an attribute sits in a tag: from the space before its name to its closing quote.
struct Span {
    size_t begin = 0, end = 0;
    std::string value;
};

// Searching with a leading space keeps "width" from matching inside "stroke-width". A hit not
// followed by '=' and a quote is passed over. The span takes in that leading space, so erasing
// `width="8"` from `<svg width="8" id="a"` leaves `<svg id="a"`.
std::optional<Span> findAttribute(const std::string& tag, const char* name) {
    const std::string key = std::string(" ") + name;
    for (size_t at = tag.find(key); at != std::string::npos; at = tag.find(key, at + 1)) {
        size_t p = at + key.size();
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
        if (p >= tag.size() || tag[p] != '=') continue;
        ++p;
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
        if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) continue;
        const char quote = tag[p];
        const size_t close = tag.find(quote, p + 1);
        if (close == std::string::npos) return std::nullopt;
        return Span{at, close + 1, tag.substr(p + 1, close - p - 1)};
    }
    return std::nullopt;
}

std::optional<std::string> attribute(const std::string& tag, const char* name) {
    if (auto s = findAttribute(tag, name)) return s->value;
    return std::nullopt;
}

// A plain number (no unit but px), or nothing.
std::optional<float> plainNumber(const std::string& v) {
    char* end = nullptr;
    const float f = std::strtof(v.c_str(), &end);
    std::string rest = end ? std::string(end) : "";
    // "64" and "64px" give 64; "100%", "2em", an empty text, zero and negative numbers give
    // nothing. Writing the test as !(f > 0) also turns NaN away.
    if (end == v.c_str() || !(rest.empty() || rest == "px") || !(f > 0)) return std::nullopt;
    return f;
}

// Reads just the cases whose geometry can be reproduced exactly when cutting bands. Nothing means
// "draw it whole", not that the picture is broken.
std::optional<RootBox> rootBox(const std::string& svg) {
    RootBox b;
    b.tagStart = svg.find("<svg");
    if (b.tagStart == std::string::npos) return std::nullopt;
    b.tagEnd = svg.find('>', b.tagStart);
    if (b.tagEnd == std::string::npos) return std::nullopt;
    const std::string tag = svg.substr(b.tagStart, b.tagEnd - b.tagStart);
    if (attribute(tag, "preserveAspectRatio")) return std::nullopt;
    const auto w = attribute(tag, "width"), h = attribute(tag, "height"),
               vb = attribute(tag, "viewBox");
    if (vb) {
        std::string list = *vb;
        std::replace(list.begin(), list.end(), ',', ' ');
        std::istringstream in(list);
        if (!(in >> b.vbX >> b.vbY >> b.vbW >> b.vbH) || !(b.vbW > 0) || !(b.vbH > 0))
            return std::nullopt;
    }
    // Width and height must both be there, or both be absent with a view box to stand in for them.
    // One alone is refused.
    if (w && h) {
        const auto fw = plainNumber(*w), fh = plainNumber(*h);
        if (!fw || !fh) return std::nullopt;
        b.width = *fw;
        b.height = *fh;
    } else if (vb && !w && !h) {
        b.width = b.vbW;
        b.height = b.vbH;
    } else {
        return std::nullopt;
    }
    // Without a view box one user unit is one pixel of the natural size, with the origin at 0, 0.
    if (!vb) {
        b.vbW = b.width;
        b.vbH = b.height;
    }
    // A view box of other proportions than the size would be centred: not worth following.
    if (std::abs(b.vbW / b.vbH - b.width / b.height) > 1e-4f) return std::nullopt;
    return b;
}

}  // namespace

// Errs towards refusing: a wrong "no" costs just speed, while a wrong "yes" would show as seams or
// shifted shapes.
bool bandable(const std::string& svg) {
    if (svg.find("userSpaceOnUse") != std::string::npos) return false;
    // For each percent sign, the nearest '<' before it tells which element it belongs to. `<stop
    // offset="50%"` is allowed; `<rect height="50%"` is not, since it would become half of each
    // band instead of half the picture.
    for (size_t at = svg.find('%'); at != std::string::npos; at = svg.find('%', at + 1)) {
        const size_t open = svg.rfind('<', at);
        if (open == std::string::npos) return false;
        const std::string_view rest(svg.data() + open + 1, svg.size() - open - 1);
        if (!(rest.starts_with("linearGradient") || rest.starts_with("radialGradient") ||
              rest.starts_with("stop")))
            return false;
    }
    return rootBox(svg).has_value();
}

std::optional<RasterBox> rasterBox(int width, int height) {
    if (width < 0 || height < 0 || (width == 0 && height == 0) || width > kLargestSide ||
        height > kLargestSide)
        return std::nullopt;
    if (width == 0)
        width = static_cast<int>(std::min<int64_t>(kLargestSide, kLargestPixels / height));
    else if (height == 0)
        height = static_cast<int>(std::min<int64_t>(kLargestSide, kLargestPixels / width));
    if (static_cast<int64_t>(width) * height > kLargestPixels) return std::nullopt;
    return RasterBox{width, height};
}

bool answersRequest(int askW, int askH, int width, int height) {
    const auto box = rasterBox(askW, askH);
    if (!box || width < 1 || height < 1 || width > box->width + 1 || height > box->height + 1)
        return false;
    const bool fillsWidth = width >= askW - 1, fillsHeight = height >= askH - 1;
    if (askW > 0 && askH > 0) return fillsWidth || fillsHeight;
    return askW > 0 ? fillsWidth : fillsHeight;
}

namespace {

// Rasterises into the box `width` x `height` (both given), the picture fitted inside it.
SDL_Surface* rasteriseInto(const std::string& svg, int width, int height, int threads) {
    const auto box = threads > 1 ? rootBox(svg) : std::nullopt;
    if (!box || !bandable(svg)) return rasteriseWhole(svg, width, height);
    // The size the whole picture would get, worked out the way the rasteriser does.
    const float scale = std::min(width / box->width, height / box->height);
    const int outW = static_cast<int>(std::ceil(box->width * scale));
    const int outH = static_cast<int>(std::ceil(box->height * scale));
    constexpr int kMinBand = 48;
    const int bands = std::min(threads, outH / kMinBand);
    if (bands < 2 || static_cast<long>(outW) * outH < 256L * 256L)
        return rasteriseWhole(svg, width, height);

    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    // View-box units per output pixel.
    const double perPixel = static_cast<double>(box->vbW) / (box->width * scale);
    const std::string head = svg.substr(0, box->tagStart);
    std::string tag = svg.substr(box->tagStart, box->tagEnd - box->tagStart);
    for (const char* name : {"width", "height", "viewBox"})
        if (auto span = findAttribute(tag, name)) tag.erase(span->begin, span->end - span->begin);
    const std::string tail = svg.substr(box->tagEnd);
    std::vector<int> top(static_cast<size_t>(bands) + 1);
    for (int b = 0; b <= bands; ++b) top[static_cast<size_t>(b)] = outH * b / bands;
    std::atomic<bool> ok{true};
    parallelFor(static_cast<size_t>(bands), bands, [&](size_t b) {
        const int y0 = top[b], y1 = top[b + 1];
        char attrs[256];
        std::snprintf(attrs, sizeof attrs,
                      " width=\"%d\" height=\"%d\" viewBox=\"%.9g %.9g %.9g %.9g\"", outW, y1 - y0,
                      static_cast<double>(box->vbX), box->vbY + y0 * perPixel, outW * perPixel,
                      (y1 - y0) * perPixel);
        const std::string band = head + tag + attrs + tail;
        SDL_Surface* part = rasteriseWhole(band, outW, y1 - y0);
        // Each band goes into its rows of the picture as soon as it is done and is let go: the
        // bands of a full-screen picture, all held until the last was done, were another whole
        // picture's worth of memory at the first start.
        if (!part || part->w != outW || part->h != y1 - y0) {
            ok = false;
        } else if (part->format->format == out->format->format) {
            for (int y = 0; y < part->h; ++y)
                std::memcpy(
                    static_cast<Uint8*>(out->pixels) + static_cast<size_t>(y0 + y) * out->pitch,
                    static_cast<const Uint8*>(part->pixels) + static_cast<size_t>(y) * part->pitch,
                    static_cast<size_t>(outW) * 4);
        } else if (SDL_ConvertPixels(
                       outW, part->h, part->format->format, part->pixels, part->pitch,
                       out->format->format,
                       static_cast<Uint8*>(out->pixels) + static_cast<size_t>(y0) * out->pitch,
                       out->pitch) != 0) {
            ok = false;
        }
        if (part) SDL_FreeSurface(part);
    });
    if (!ok) {
        SDL_FreeSurface(out);
        return rasteriseWhole(svg, width, height);
    }
    return out;
}

}  // namespace

SDL_Surface* rasterise(const Source& source, int width, int height, int threads) {
    if (!source.svg || source.svgText.empty()) return nullptr;
    const auto box = rasterBox(width, height);
    if (!box) return nullptr;
    SDL_Surface* s = rasteriseInto(source.svgText, box->width, box->height, threads);
    if (s && !answersRequest(width, height, s->w, s->h)) {
        // Filling the side asked for would take a raster beyond the largest: the picture's
        // proportions are too far from the request's.
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

// A moved-from optional still holds a value, so it is reset by hand; otherwise the emptied Raster
// would not report empty().
Raster::Raster(Raster&& other) noexcept : surface(other.surface), kept(std::move(other.kept)) {
    other.surface = nullptr;
    other.kept.reset();
}

Raster& Raster::operator=(Raster&& other) noexcept {
    // Without this test, moving a Raster onto itself would free its surface and then lose it.
    if (this != &other) {
        if (surface) SDL_FreeSurface(surface);
        surface = other.surface;
        kept = std::move(other.kept);
        other.surface = nullptr;
        other.kept.reset();
    }
    return *this;
}

Raster::~Raster() {
    if (surface) SDL_FreeSurface(surface);
}

int Raster::width() const {
    // A surface, once there, takes precedence over the packed entry; with neither, as after a
    // failed unpack, the size is 0.
    return surface ? surface->w : kept ? kept->width : 0;
}

int Raster::height() const {
    return surface ? surface->h : kept ? kept->height : 0;
}

// Unpacks at most once. The packed copy is dropped even when unpacking fails, so the Raster is
// then empty and this and later calls give nullptr.
SDL_Surface* Raster::toSurface(int threads) {
    if (!surface && kept) {
        surface = pictureCache::unpackSurface(*kept, threads);
        kept.reset();
    }
    return surface;
}

Raster rasteriseCached(const Source& source, int width, int height, int threads, bool store) {
    Raster r;
    if (!source.svg || source.svgText.empty()) return r;
    if ((r.kept = pictureCache::find(source.contentKey, width, height))) return r;
    r.surface = rasterise(source, width, height, threads);
    if (r.surface && store)
        pictureCache::store(source.contentKey, width, height, r.surface, threads);
    return r;
}

int workerThreads() {
    // Four, even on larger machines: a first visit's frame is mostly spent where one thread
    // works (the largest picture's bands, making textures), and each more worker parsed a
    // picture of its own at the same time, half a megabyte more at the peak of a first start.
    return std::clamp(SDL_GetCPUCount(), 1, 4);
}

// Threads take the next free index from a shared counter, so a slow item does not hold up the
// others. Work runs in no fixed order and at the same time on several threads, so each call should
// write to a place of its own. It returns once all the work is done.
void parallelFor(size_t count, int threads, const std::function<void(size_t)>& work) {
    struct Shared {
        const std::function<void(size_t)>* work;
        std::atomic<size_t> next{0};
        size_t count;
        void drain() {
            // The increment hands out the old value atomically, so no index goes to two threads.
            // Each thread stops at its first index past the end.
            for (size_t i = next++; i < count; i = next++) (*work)(i);
        }
    } shared{&work, {}, count};
    // The caller counts as one of the threads: 10 items on 3 threads make 2 helpers, 5 items on 8
    // threads make 4, and no items make none. A thread count of 0 or less is taken as 1.
    const size_t helpers =
        std::min<size_t>(count, static_cast<size_t>(std::max(1, threads))) - (count > 0 ? 1 : 0);
    // SDL detects the processor's features lazily and not thread-safely; blits on the workers
    // ask for them. Detect them here, on one thread, so no worker (and nothing later, such as
    // the choice of sound converters) ever sees a half-filled answer.
    (void)SDL_HasSSE2();
    std::vector<SDL_Thread*> pool;
    for (size_t t = 0; t < helpers; ++t) {
        SDL_Thread* th = SDL_CreateThread(
            [](void* p) {
                static_cast<Shared*>(p)->drain();
                return 0;
            },
            "tb-picture", &shared);
        if (th) pool.push_back(th);
    }
    shared.drain();  // the calling thread works too, and alone if no thread could be made
    // The helpers use `shared` and `work` on this stack frame, so returning before they end would
    // leave them with dead pointers.
    for (SDL_Thread* th : pool) SDL_WaitThread(th, nullptr);
}

bool opaque(SDL_Surface* s) {
    // "No" is the cautious answer for a surface that cannot be judged, since the caller then
    // blends as usual.
    if (!s || s->format->BytesPerPixel != 4 || !s->format->Amask) return false;
    const Uint32 amask = s->format->Amask;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    bool all = true;
    for (int y = 0; y < s->h && all; ++y) {
        // Rows are stepped by the pitch in bytes, which may be more than width times 4.
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & amask) != amask) {
                all = false;
                break;
            }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return all;
}

bool drawsAnything(SDL_Surface* s) {
    // A surface without a 32-bit alpha layout cannot be judged and counts as drawing something, so
    // a picture or font is not refused for its format. Otherwise alpha alone decides: a white
    // pixel with alpha 0 is nothing.
    if (!s || s->format->BytesPerPixel != 4 || !s->format->Amask) return s != nullptr;
    const Uint32 amask = s->format->Amask;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    bool any = false;
    for (int y = 0; y < s->h && !any; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w && !any; ++x) any = (row[x] & amask) != 0;
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return any;
}

}  // namespace pictures

void addBuiltinPicture(const std::string& path, std::string svgText) {
    pictures::builtins()[path] = std::move(svgText);
    pictures::cache().erase("builtin:" + path);
    ++pictures::gGeneration;
}

void forgetDecodedPictures() {
    pictures::cache().clear();
    ++pictures::gGeneration;
}

bool isBuiltinPicture(const std::string& path) {
    return pictures::builtins().count(path) > 0;
}

SDL_Surface* rasteriseSvgText(const std::string& svg, int width, int height, int threads) {
    // A bare Source with no check and no content key, which is why it goes to rasterise and not
    // through the disk cache.
    pictures::Source s;
    s.svg = true;
    s.svgText = svg;
    return pictures::rasterise(s, width, height, threads);
}

bool svgCanBeBanded(const std::string& svg) {
    return pictures::bandable(svg);
}

void checkPictureFile(const std::filesystem::path& file) {
    const pictures::Source& s = pictures::loadFile(file);
    if (!s.error.empty()) throw LoadError(s.error);
}

void prewarmPictureChecks(const std::vector<std::filesystem::path>& files) {
    pictures::ensureImageInit();
    std::vector<std::filesystem::path> todo;
    for (const auto& p : files) {
        const std::string key = p.lexically_normal().string();
        auto found = pictures::cache().find(key);
        const auto version = pictures::versionOf(p);
        if (!version || (found != pictures::cache().end() && found->second.version == *version))
            continue;
        if (std::find(todo.begin(), todo.end(), p) == todo.end()) todo.push_back(p);
    }
    if (todo.empty()) return;
    // Largest first, each worker taking the next file as it finishes: a few big backgrounds
    // would otherwise leave one worker behind the rest.
    std::error_code sizeError;
    std::sort(todo.begin(), todo.end(), [&](const auto& a, const auto& b) {
        return std::filesystem::file_size(a, sizeError) > std::filesystem::file_size(b, sizeError);
    });
    std::vector<std::unique_ptr<pictures::Source>> results(todo.size());
    pictures::parallelFor(todo.size(), todo.size() < 3 ? 1 : pictures::workerThreads(),
                          [&](size_t i) { results[i] = pictures::decodeFile(todo[i]); });
    for (size_t i = 0; i < todo.size(); ++i) {
        if (auto version = pictures::versionOf(todo[i])) {
            auto& slot = pictures::cache()[todo[i].lexically_normal().string()];
            if (slot.source) ++pictures::gGeneration;
            slot = {*version, std::move(results[i])};
        }
    }
}

namespace pictures {

uint64_t fontContentKey(const std::filesystem::path& file) {
    static std::map<std::string, std::pair<Version, uint64_t>> keys;
    const auto version = versionOf(file);
    if (!version) return 0;
    const std::string name = file.lexically_normal().string();
    auto it = keys.find(name);
    if (it == keys.end() || !(it->second.first == *version)) {
        uint64_t key = 0;
        if (const auto bytes = readFile(file)) {
            const SDL_version* v = TTF_Linked_Version();
            key = pictureCache::contentKey(*bytes) ^
                  (static_cast<uint64_t>(v->major << 16 | v->minor << 8 | v->patch) << 40);
        }
        it = keys.insert_or_assign(name, std::make_pair(*version, key)).first;
    }
    return it->second.second;
}

}  // namespace pictures

namespace {

// Why a font cannot draw the game's words, or "" when it draws every letter and digit.
std::string probeFont(const std::filesystem::path& file) {
    if (!TTF_WasInit() && TTF_Init() != 0)
        return std::string("cannot start the font library (") + SDL_GetError() + ")";
    TTF_Font* f = TTF_OpenFont(file.string().c_str(), 16);
    if (!f) return "cannot read the font \"" + file.string() + "\" (" + SDL_GetError() + ")";
    // A font file cut short can still open: its glyphs then fail, or draw nothing, when the
    // first word is drawn. Draw every letter and digit once to know.
    std::string error;
    SDL_Surface* probe = TTF_RenderUTF8_Blended(
        f, "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789",
        SDL_Color{255, 255, 255, 255});
    if (!probe || !pictures::drawsAnything(probe))
        error = "cannot draw with the font \"" + file.string() + "\" (" +
                (probe ? std::string("it draws nothing") : std::string(SDL_GetError())) + ")";
    if (probe) SDL_FreeSurface(probe);
    TTF_CloseFont(f);
    return error;
}

}  // namespace

void checkFontFile(const std::filesystem::path& file) {
    static std::map<std::string, std::pair<pictures::Version, std::string>> checked;
    const auto version = pictures::versionOf(file);
    if (!version) throw LoadError("the font \"" + file.string() + "\" is missing");
    const std::string key = file.lexically_normal().string();
    auto it = checked.find(key);
    if (it == checked.end() || !(it->second.first == *version)) {
        // A font of these very bytes drew every letter before: a start with a warm cache need not
        // wake the font library at all (its code is over a megabyte once it has drawn).
        const uint64_t content = pictures::fontContentKey(file);
        std::string error;
        if (!(content && pictureCache::knownGood(content))) {
            error = probeFont(file);
            if (error.empty() && content) pictureCache::rememberGood(content);
        }
        it = checked.insert_or_assign(key, std::make_pair(*version, error)).first;
    }
    if (!it->second.second.empty()) throw LoadError(it->second.second);
}

}  // namespace tb
