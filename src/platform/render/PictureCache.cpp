#include "platform/render/PictureCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Paths.h"
#include "platform/render/Pictures.h"
#include "platform/render/Render.h"
#include "platform/signals/StopSignals.h"

namespace tb::pictureCache {
namespace {

// Format 3 of an entry: this header, then the pixels (rows of 32-bit ARGB, the layout textures
// are made in, no padding) packed by zlib in bands of rows; zlib's own check sums find a damaged
// file.
constexpr char kMagic[8] = {'T', 'B', 'P', 'I', 'C', '\0', '\3', '\0'};
constexpr uint32_t kOpaque = 1;
struct Header {
    char magic[8];
    uint64_t content;
    // The size the caller asked for, which is also in the file name; width and height below are
    // those of the surface that was stored and may differ.
    int32_t askWidth, askHeight;
    int32_t width, height;
    uint32_t rasteriser;  // the SVG rasteriser's version: a newer one may draw differently
    uint32_t flags;       // kOpaque: every pixel is opaque
    uint64_t packedBytes;
};
// 8 + 8 + 4*4 + 2*4 + 8 = 48, so there is no padding. The struct goes to disk as raw memory in the
// machine's byte order; a changed layout needs a new kMagic, or old files would be misread.
static_assert(sizeof(Header) == 48);

// Enough for every screen at a large full-screen size; older entries go first beyond it.
constexpr uintmax_t kBudget = 128u << 20;
// Raised when what a picture must pass to be known good grows (its own size, since the second),
// so that a mark left by an older game is not taken for the new checks.
constexpr int kChecks = 2;

std::filesystem::path gFolder;
std::atomic<int> gHits{0}, gMisses{0}, gRejected{0}, gWritten{0};
// Numbers the temporary files, so that two threads writing the same entry never share one; the
// process id in the name does the same between processes.
std::atomic<unsigned> gTemporaries{0};
// The folder prepareFolder last made ready, guarded by gPrepareLock. Empty means that the next
// write has to prepare again.
std::filesystem::path gPreparedFor;
std::mutex gPrepareLock;

// Packs the version of the library loaded at run time into one number: 2.6.3 gives 0x020603, or
// 132611.
uint32_t rasteriserVersion() {
    const SDL_version* v = IMG_Linked_Version();
    return static_cast<uint32_t>(v->major) << 16 | static_cast<uint32_t>(v->minor) << 8 | v->patch;
}

std::string hex(uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// Key 0xab at 64 by 32 gives 00000000000000ab-64x32.tbpic. The rasteriser version is left out, so
// an entry from another version is found, rejected by its header and then replaced under the same
// name.
std::filesystem::path entryPath(uint64_t content, int w, int h) {
    return gFolder / (hex(content) + "-" + std::to_string(w) + "x" + std::to_string(h) + ".tbpic");
}

std::filesystem::path markPath(uint64_t content) {
    return gFolder / (hex(content) + "-" + std::to_string(rasteriserVersion()) + "-" +
                      std::to_string(kChecks) + ".ok");
}

// Reads or writes exactly `bytes`. A signal handler set to resume calls rarely interrupts one;
// when a signal asked the run to stop, the entry is given up instead, so the stop is never held
// up by the cache.
template <class Call>
bool transferFully(Call call, char* at, size_t bytes) {
    while (bytes > 0) {
        const ssize_t n = call(at, bytes);
        if (n < 0 && errno == EINTR && !stopSignal()) continue;
        if (n <= 0) return false;
        at += n;
        bytes -= static_cast<size_t>(n);
    }
    return true;
}

bool readFully(int fd, void* into, size_t bytes) {
    return transferFully([fd](char* at, size_t n) { return ::read(fd, at, n); },
                         static_cast<char*>(into), bytes);
}

bool writeFully(int fd, const void* from, size_t bytes) {
    return transferFully([fd](char* at, size_t n) { return ::write(fd, at, n); },
                         const_cast<char*>(static_cast<const char*>(from)), bytes);
}

// The folder exists and was trimmed to the budget, once per run and folder.
bool prepareFolder() {
    std::lock_guard lock(gPrepareLock);
    if (gPreparedFor == gFolder) return true;
    std::error_code ec;
    std::filesystem::create_directories(gFolder, ec);
    // What counts is whether the folder is there now, so one made meanwhile by another process is
    // fine. On failure gPreparedFor stays unset and the next write tries again.
    if (!std::filesystem::is_directory(gFolder, ec)) return false;
    gPreparedFor = gFolder;
    // Runs with gPrepareLock held, so trim must not take that lock or call anything that does.
    trim(kBudget);
    return true;
}

// Writes a whole file under a temporary name and renames it into place. A crash leaves at most a
// temporary file (trimmed later); a torn write after power loss fails the entry's check sum.
bool writeAtomically(const std::filesystem::path& file, const void* head, size_t headBytes,
                     const void* body, size_t bodyBytes) {
    if (!prepareFolder()) return false;
    const auto temporary =
        file.string() + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(gTemporaries++);
    {
        // A new regular file of our own: whatever already sits at the name (left by a run that
        // stopped, or put there) is not written through.
        const int fd =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) return false;
        const bool written = writeFully(fd, head, headBytes) && writeFully(fd, body, bodyBytes);
        if (::close(fd) != 0 || !written) {
            std::error_code ec;
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) std::filesystem::remove(temporary, ec);
    return !ec;
}

// The bands of rows an entry's pixels are packed in, each a zlib stream of its own, so a large
// picture is packed and unpacked on several threads.
constexpr int kBandRows = 128;

// Rounds up: 300 rows give 427 / 128 = 3 bands, of 128, 128 and 44 rows. store and unpack both
// rely on this split, so a new kBandRows changes the file format.
int bandsOf(int height) {
    return (height + kBandRows - 1) / kBandRows;
}

// The least and the most an entry of this size can hold after its header: the band table, then
// every band packed as well as zlib can pack anything (1032 to 1) or as badly as it ever packs.
// So a small file never makes a large picture.
struct PackedRange {
    uint64_t least = 0, most = 0;
};
PackedRange packedRange(int width, int height) {
    const uint64_t rowBytes = static_cast<uint64_t>(width) * 4;
    const uint64_t table = sizeof(uint32_t) * (1 + static_cast<uint64_t>(bandsOf(height)));
    PackedRange r{table, table};
    for (int y0 = 0; y0 < height; y0 += kBandRows) {
        const uint64_t bytes = rowBytes * static_cast<uint64_t>(std::min(kBandRows, height - y0));
        r.least += bytes / 1032;
        r.most += compressBound(static_cast<uLong>(bytes));
    }
    return r;
}

void reject(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
    ++gRejected;
}

}  // namespace

// Call this while no other thread uses the cache: the lock holds back only prepareFolder, and
// gFolder is read elsewhere without it. Clearing gPreparedFor makes even the same folder be
// prepared again.
void setFolder(std::filesystem::path folder) {
    std::lock_guard lock(gPrepareLock);
    gFolder = std::move(folder);
    gPreparedFor.clear();
    gHits = gMisses = gRejected = gWritten = 0;
}

std::filesystem::path entryFile(uint64_t content, int askWidth, int askHeight) {
    return entryPath(content, askWidth, askHeight);
}

const std::filesystem::path& folder() {
    return gFolder;
}

bool enabled() {
    return !gFolder.empty();
}

// The key ends up in file names, so changing this formula leaves existing entries unreachable
// until trim drops them.
uint64_t contentKey(std::string_view bytes) {
    // Only a cache key: a clash would need two pictures of the same length and 64-bit hash.
    return std::hash<std::string_view>{}(bytes) ^ (static_cast<uint64_t>(bytes.size()) << 1);
}

namespace {

// Reads the entry for this content and request, if it is one `fits` allows the size of.
std::optional<Entry> findEntry(uint64_t content, int askWidth, int askHeight,
                               bool (*fits)(int askWidth, int askHeight, int width, int height)) {
    if (!enabled()) return std::nullopt;
    const auto file = entryPath(content, askWidth, askHeight);
    // Without blocking: a FIFO at the path would wait for a writer for ever.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            ++gMisses;
        else
            reject(file);  // there, but not to be read: a link that loops, say
        return std::nullopt;
    }
    // Every size is checked against what was asked before anything is made of it: only a regular
    // file, of the size its header gives, of pixels the request could have given.
    struct stat st {};
    Header h{};
    const bool sane = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                      static_cast<uint64_t>(st.st_size) > sizeof h && readFully(fd, &h, sizeof h) &&
                      std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 && h.content == content &&
                      h.askWidth == askWidth && h.askHeight == askHeight &&
                      h.rasteriser == rasteriserVersion() &&
                      fits(askWidth, askHeight, h.width, h.height) &&
                      h.packedBytes == static_cast<uint64_t>(st.st_size) - sizeof h &&
                      h.packedBytes >= packedRange(h.width, h.height).least &&
                      h.packedBytes <= packedRange(h.width, h.height).most;
    Entry e;
    bool whole = sane;
    if (sane) {
        e.content = content;
        e.askWidth = askWidth;
        e.askHeight = askHeight;
        e.width = h.width;
        e.height = h.height;
        e.opaque = (h.flags & kOpaque) != 0;
        e.packed.resize(h.packedBytes);
        whole = readFully(fd, e.packed.data(), e.packed.size());
    }
    ::close(fd);
    if (!whole) {
        // A stop asked for while reading says nothing about the entry.
        if (!stopSignal()) reject(file);
        return std::nullopt;
    }
    // Used entries look new, so trimming drops the ones no screen asks for any more.
    std::error_code ec;
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now(), ec);
    ++gHits;
    return e;
}

// Words: as wide and as tall as a line of them comes out, within what any raster may be.
bool wordsFit(int, int, int width, int height) {
    const auto box = pictures::rasterBox(width, height);
    return box && box->width == width && box->height == height;
}

}  // namespace

std::optional<Entry> find(uint64_t content, int askWidth, int askHeight) {
    return findEntry(content, askWidth, askHeight, pictures::answersRequest);
}

std::optional<Entry> findWords(uint64_t content) {
    return findEntry(content, 0, 0, wordsFit);
}

bool storeWords(uint64_t content, SDL_Surface* surface) {
    if (!surface || !wordsFit(0, 0, surface->w, surface->h)) return false;
    return store(content, 0, 0, surface);
}

// The buffer must hold pitch times height bytes, and pitch may exceed the row size. On false some
// bands may already be written, so the pixels are not to be used, and the entry's file has been
// deleted.
bool unpack(const Entry& e, void* pixels, int pitch, int threads) {
    const size_t rowBytes = static_cast<size_t>(e.width) * 4;
    const int bands = bandsOf(e.height);
    // The band table: each band's packed size, then the bands one after the other.
    const size_t table = sizeof(uint32_t) * (1 + static_cast<size_t>(bands));
    bool ok = e.packed.size() >= table;
    uint32_t count = 0;
    std::vector<uint32_t> sizes(static_cast<size_t>(bands));
    std::vector<size_t> starts(static_cast<size_t>(bands));
    if (ok) {
        std::memcpy(&count, e.packed.data(), sizeof count);
        std::memcpy(sizes.data(), e.packed.data() + sizeof count, sizes.size() * sizeof(uint32_t));
        ok = count == static_cast<uint32_t>(bands);
        size_t at = table;
        // Turns sizes into offsets, checking each step against the data held. With 3 bands the
        // table takes 16 bytes; sizes 500, 400 and 90 then start at 16, 516 and 916 and end at
        // 1006, which must be the whole packed size.
        for (size_t b = 0; ok && b < sizes.size(); ++b) {
            starts[b] = at;
            at += sizes[b];
            ok = at <= e.packed.size();
        }
        ok = ok && at == e.packed.size();
    }
    std::atomic<bool> damaged{!ok};
    if (ok) {
        pictures::parallelFor(static_cast<size_t>(bands), bands > 1 ? threads : 1, [&](size_t b) {
            const int y0 = static_cast<int>(b) * kBandRows;
            const int rows = std::min(kBandRows, e.height - y0);
            const size_t bytes = rowBytes * static_cast<size_t>(rows);
            std::vector<Bytef> loose;
            // zlib writes rows without gaps, so a band can go straight into the target only if the
            // pitch has none either; otherwise it is unpacked aside and copied row by row. Bands
            // cover separate rows, so the threads need no lock.
            const bool direct = static_cast<size_t>(pitch) == rowBytes;
            if (!direct) loose.resize(bytes);
            Bytef* out = direct ? static_cast<Bytef*>(pixels) + static_cast<size_t>(y0) * rowBytes
                                : loose.data();
            uLongf outBytes = static_cast<uLongf>(bytes);
            const int rc = uncompress(out, &outBytes, e.packed.data() + starts[b], sizes[b]);
            // A valid stream that is too short also returns Z_OK, so the length is compared as
            // well; otherwise rows would stay unfilled.
            if (rc != Z_OK || outBytes != bytes) {
                damaged = true;
                return;
            }
            if (!direct)
                for (int y = 0; y < rows; ++y)
                    std::memcpy(static_cast<Uint8*>(pixels) +
                                    static_cast<size_t>(y0 + y) * static_cast<size_t>(pitch),
                                loose.data() + static_cast<size_t>(y) * rowBytes, rowBytes);
        });
    }
    if (damaged) {
        reject(entryPath(e.content, e.askWidth, e.askHeight));
        return false;
    }
    return true;
}

// The caller owns the surface and frees it. Null means either that SDL could not create it or that
// the entry was damaged; only in the second case is the file deleted.
SDL_Surface* unpackSurface(const Entry& e, int threads) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, e.width, e.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s && !unpack(e, s->pixels, s->pitch, threads)) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

bool storePixels(uint64_t content, int askWidth, int askHeight, const Pixels& from, int threads) {
    if (!enabled() || !from.pixels || from.width <= 0 || from.height <= 0) return false;
    const size_t rowBytes = static_cast<size_t>(from.width) * 4;
    const int bands = bandsOf(from.height);
    std::vector<std::vector<Bytef>> packed(static_cast<size_t>(bands));
    std::atomic<bool> failed{false}, translucent{false};
    // A band at a time, converted into a buffer of its own: a full-screen picture never has a
    // second whole copy of itself beside it while it is packed.
    pictures::parallelFor(static_cast<size_t>(bands), bands > 1 ? threads : 1, [&](size_t b) {
        const int y0 = static_cast<int>(b) * kBandRows;
        const int rows = std::min(kBandRows, from.height - y0);
        std::vector<Bytef> argb(rowBytes * static_cast<size_t>(rows));
        const auto* src = static_cast<const Uint8*>(from.pixels) +
                          static_cast<size_t>(y0) * static_cast<size_t>(from.pitch);
        if (SDL_ConvertPixels(from.width, rows, from.format, src, from.pitch,
                              SDL_PIXELFORMAT_ARGB8888, argb.data(),
                              static_cast<int>(rowBytes)) != 0) {
            failed = true;
            return;
        }
        if (from.opaque) {
            // Pixels kept with no alpha of their own (a window's 32-bit RGB) are opaque.
            for (size_t i = 3; i < argb.size(); i += 4) argb[i] = 0xff;
        } else {
            for (size_t i = 3; i < argb.size() && !translucent; i += 4)
                if (argb[i] != 0xff) translucent = true;  // ARGB: alpha last in memory
        }
        std::vector<Bytef> room(compressBound(static_cast<uLong>(argb.size())));
        uLongf size = static_cast<uLongf>(room.size());
        // The fastest level: flat art packs well even so, and the first start should not wait.
        if (compress2(room.data(), &size, argb.data(), static_cast<uLong>(argb.size()),
                      Z_BEST_SPEED) != Z_OK)
            failed = true;
        // Only what the band packed to is kept: the room zlib may need is a band's whole size.
        packed[b].assign(room.begin(), room.begin() + static_cast<long>(size));
    });
    if (failed) return false;
    std::vector<Bytef> body(sizeof(uint32_t) * (1 + static_cast<size_t>(bands)));
    const auto count = static_cast<uint32_t>(bands);
    std::memcpy(body.data(), &count, sizeof count);
    for (size_t b = 0; b < packed.size(); ++b) {
        const auto size = static_cast<uint32_t>(packed[b].size());
        std::memcpy(body.data() + sizeof(uint32_t) * (1 + b), &size, sizeof size);
    }
    for (auto& band : packed) {
        body.insert(body.end(), band.begin(), band.end());
        std::vector<Bytef>().swap(band);
    }
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.content = content;
    h.askWidth = askWidth;
    h.askHeight = askHeight;
    h.width = from.width;
    h.height = from.height;
    h.rasteriser = rasteriserVersion();
    h.flags = from.opaque || !translucent ? kOpaque : 0;
    h.packedBytes = body.size();
    if (!writeAtomically(entryPath(content, askWidth, askHeight), &h, sizeof h, body.data(),
                         body.size()))
        return false;
    ++gWritten;
    return true;
}

bool store(uint64_t content, int askWidth, int askHeight, SDL_Surface* surface, int threads) {
    if (!surface || surface->w <= 0 || surface->h <= 0) return false;
    return storePixels(
        content, askWidth, askHeight,
        {surface->pixels, surface->pitch, surface->format->format, surface->w, surface->h, false},
        threads);
}

// The mark is an empty file whose existence is the whole answer; an error while looking counts as
// no.
bool knownGood(uint64_t content) {
    if (!enabled()) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(markPath(content), ec);
}

// A failed write is ignored: knownGood then just keeps saying no.
void rememberGood(uint64_t content) {
    if (!enabled()) return;
    const char nothing = 0;
    writeAtomically(markPath(content), &nothing, 0, nullptr, 0);
}

// Each counter is read on its own, so the four may not match one moment while other threads are at
// work.
Counters counters() {
    return {gHits.load(), gMisses.load(), gRejected.load(), gWritten.load()};
}

// Deletes the oldest files until the rest fit. With a budget of 100 and files of 60, 50 and 30,
// oldest first, the total of 140 drops to 80 after one removal and the loop stops. Empty marks add
// nothing to the total but take their turn by age too.
void trim(uintmax_t budget) {
    if (!enabled()) return;
    struct Entry {
        std::filesystem::file_time_type time;
        uintmax_t bytes;
        std::filesystem::path path;
    };
    std::vector<Entry> entries;
    uintmax_t total = 0;
    const auto now = std::filesystem::file_time_type::clock::now();
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(gFolder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::error_code e;
        if (!it->is_regular_file(e)) continue;
        const auto time = it->last_write_time(e);
        const uintmax_t bytes = it->file_size(e);
        if (e) continue;
        // A temporary file left by a run that stopped halfway through writing it.
        if (it->path().string().find(".tmp") != std::string::npos) {
            // A younger one may still be in use by another process, so it stays and is not
            // counted.
            if (now - time > std::chrono::minutes(10)) std::filesystem::remove(it->path(), e);
            continue;
        }
        entries.push_back({time, bytes, it->path()});
        total += bytes;
    }
    if (total <= budget) return;
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.time < b.time; });
    for (const Entry& e : entries) {
        if (total <= budget) break;
        std::error_code removeError;
        // A file that could not be removed still counts, so the loop goes on to the next oldest.
        if (std::filesystem::remove(e.path, removeError)) total -= e.bytes;
    }
}

}  // namespace tb::pictureCache

namespace tb {

// An empty path turns the cache off.
void usePictureCache(const std::filesystem::path& folder) {
    pictureCache::setFolder(folder);
}

std::filesystem::path defaultPictureCache() {
    const auto base = cacheDir();
    // An empty base stays empty, which leaves the cache off; appending to it would give a relative
    // folder in the working directory.
    return base.empty() ? base : base / "pictures";
}

}  // namespace tb
