// The disk cache of rasterised pictures: a second run draws the same pixels from it without
// rasterising, a damaged or stale entry is ignored and rebuilt, and a cache folder that cannot be
// written changes nothing but the speed. Every cache here lives in a temporary folder.
#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <thread>

#include "platform/render/CacheWriter.h"
#include "platform/render/PictureCache.h"
#include "platform/render/Pictures.h"
#include "platform/render/Render.h"
#include "support/Harness.h"

using tbtest::Harness;
using tbtest::TempDir;

namespace {

constexpr const char* kPicture =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300" viewBox="0 0 400 300">)"
    R"(<rect width="400" height="300" fill="#8fd3f4"/>)"
    R"(<circle cx="200" cy="150" r="97" fill="#ffd35c" stroke="#3b2c35" stroke-width="4"/></svg>)";

constexpr const char* kScreen = R"({"name": "screen", "children": [
    {"name": "big", "size": [400, 300], "components": [{"type": "Image", "sprite": "art/picture.svg"}]},
    {"name": "small", "pos": [300, 0], "size": [100, 75], "components": [{"type": "Image", "sprite": "art/picture.svg"}]}]})";

// One run of the game: its own session, painter and in-memory state, with the cache folder given.
struct GameRun {
    // `format`: the layout drawn into (a window's is often 32-bit RGB with no alpha).
    GameRun(const std::filesystem::path& assets, const std::filesystem::path& cache,
            Uint32 format = SDL_PIXELFORMAT_ARGB8888)
        : h(assets) {
        tb::forgetDecodedPictures();
        tb::usePictureCache(cache);
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, format);
        renderer = SDL_CreateSoftwareRenderer(surface);
        painter = std::make_unique<tb::Painter>(renderer, h.session().templates(), format);
        h.spawn(kScreen);
    }
    ~GameRun() {
        painter.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        tb::usePictureCache({});
    }
    // One frame drawn, and what it rasterised written to the disk (which happens after it).
    const tb::PaintStats& paint() {
        painter->paint(h.world(), tb::Viewport::fit(1024, 768));
        SDL_RenderFlush(renderer);
        painter->finishCacheWrites();
        return painter->lastStats();
    }
    // The colours drawn (the fourth byte of a surface with no alpha is padding, left as it comes).
    std::vector<Uint32> pixels() const {
        const auto* p = static_cast<const Uint32*>(surface->pixels);
        std::vector<Uint32> out(p, p + surface->w * surface->h);
        if (!surface->format->Amask)
            for (Uint32& v : out) v &= 0x00ffffffu;
        return out;
    }
    Harness h;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<tb::Painter> painter;
};

class DiskCache : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(dir / "art");
        std::ofstream(dir / "art" / "picture.svg") << kPicture;
    }
    std::vector<std::filesystem::path> entries() const {
        std::vector<std::filesystem::path> found;
        for (const auto& e : std::filesystem::directory_iterator(cache))
            if (e.path().extension() == ".tbpic") found.push_back(e.path());
        return found;
    }
    // The pixels of a run with no cache at all.
    std::vector<Uint32> uncached() {
        GameRun run(dir.path(), {});
        run.paint();
        return run.pixels();
    }

    TempDir dir;
    std::filesystem::path cache = dir / "cache";
};

}  // namespace

TEST_F(DiskCache, ASecondRunDrawsTheSamePixelsWithoutRasterising) {
    for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        std::filesystem::remove_all(cache);
        std::vector<Uint32> first;
        {
            GameRun run(dir.path(), cache, format);
            const auto& s = run.paint();
            EXPECT_EQ(s.rasterised, 2);
            EXPECT_EQ(s.fromDisk, 0);
            EXPECT_EQ(tb::pictureCache::counters().written, 2);
            first = run.pixels();
        }
        EXPECT_EQ(entries().size(), 2u);
        GameRun again(dir.path(), cache, format);
        const auto& s = again.paint();
        EXPECT_EQ(s.rasterised, 0);
        EXPECT_EQ(s.fromDisk, 2);
        EXPECT_TRUE(again.pixels() == first);
        EXPECT_EQ(again.paint().fromDisk, 0) << "held as textures after the first frame";
    }
}

TEST_F(DiskCache, ADamagedEntryIsIgnoredAndRebuilt) {
    const std::vector<Uint32> expected = uncached();
    struct Damage {
        const char* name;
        void (*apply)(const std::filesystem::path&);
    };
    const Damage damages[] = {
        {"cut short",
         [](const std::filesystem::path& p) {
             std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2);
         }},
        {"empty", [](const std::filesystem::path& p) { std::filesystem::resize_file(p, 0); }},
        {"a flipped byte in the pixels",
         [](const std::filesystem::path& p) {
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             const auto at = static_cast<std::streamoff>(std::filesystem::file_size(p) - 8);
             f.seekg(at);
             const char was = static_cast<char>(f.get());
             f.seekp(at);
             f.put(static_cast<char>(~was));
         }},
        {"another format",
         [](const std::filesystem::path& p) {
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(6);
             f.put('\x7f');
         }},
        {"junk",
         [](const std::filesystem::path& p) {
             std::ofstream(p, std::ios::trunc) << "not a picture at all";
         }},
        // Believed, this one would allocate 2 GiB before reading a byte of it.
        {"a header claiming 2 GiB of packed pixels",
         [](const std::filesystem::path& p) {
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             const uint64_t claim = 0x7fffffff;
             f.seekp(40);
             f.write(reinterpret_cast<const char*>(&claim), sizeof claim);
         }},
        // Whole and consistent, but not what its name asks for: twice the size.
        {"pixels of another size",
         [](const std::filesystem::path& p) {
             uint64_t content = 0;
             int w = 0, h = 0;
             ASSERT_EQ(std::sscanf(p.filename().c_str(), "%16" SCNx64 "-%dx%d", &content, &w, &h),
                       3);
             SDL_Surface* big =
                 SDL_CreateRGBSurfaceWithFormat(0, 2 * w, 2 * h, 32, SDL_PIXELFORMAT_ARGB8888);
             SDL_FillRect(big, nullptr, 0xffffffffu);
             tb::usePictureCache(p.parent_path());
             EXPECT_TRUE(tb::pictureCache::store(content, w, h, big));
             tb::usePictureCache({});
             SDL_FreeSurface(big);
         }},
    };
    for (const Damage& d : damages) {
        std::filesystem::remove_all(cache);
        { GameRun(dir.path(), cache).paint(); }
        for (const auto& e : entries()) d.apply(e);
        GameRun run(dir.path(), cache);
        const auto& s = run.paint();
        EXPECT_EQ(s.rasterised + s.fromDisk, 2) << d.name;
        EXPECT_GE(s.rasterised, 1) << d.name;
        EXPECT_GE(tb::pictureCache::counters().rejected, 1) << d.name;
        EXPECT_TRUE(run.pixels() == expected) << d.name;
        GameRun after(dir.path(), cache);
        EXPECT_EQ(after.paint().fromDisk, 2) << d.name << ": rebuilt on disk";
    }
}

// A FIFO where an entry should be is no entry: it is refused at once (waiting for a writer would
// hold the start for ever) and a real entry takes its place.
TEST_F(DiskCache, AFifoAtAnEntrysPathIsRefusedWithoutWaiting) {
    const std::vector<Uint32> expected = uncached();
    { GameRun(dir.path(), cache).paint(); }
    const auto fifos = entries();
    ASSERT_EQ(fifos.size(), 2u);
    for (const auto& e : fifos) {
        std::filesystem::remove(e);
        ASSERT_EQ(::mkfifo(e.c_str(), 0600), 0);
    }
    // Should the run wait on a FIFO, this lets it go on after 5 s, and says so.
    std::atomic<bool> painted{false}, released{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 100 && !painted; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        while (!painted) {
            for (const auto& e : fifos)
                if (const int fd = ::open(e.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0) {
                    released = true;
                    ::close(fd);
                }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    {
        GameRun run(dir.path(), cache);
        const auto& s = run.paint();
        painted = true;
        watchdog.join();
        EXPECT_FALSE(released) << "the run waited on a FIFO";
        EXPECT_EQ(s.rasterised, 2);
        EXPECT_TRUE(run.pixels() == expected);
    }
    for (const auto& e : fifos) EXPECT_TRUE(std::filesystem::is_regular_file(e)) << e;
}

TEST_F(DiskCache, AnEditedPictureMissesTheEntriesOfItsOldContent) {
    { GameRun(dir.path(), cache).paint(); }
    std::string edited = kPicture;
    edited.replace(edited.find("#ffd35c"), 7, "#b36bd8");
    std::ofstream(dir / "art" / "picture.svg", std::ios::trunc) << edited;
    GameRun run(dir.path(), cache);
    EXPECT_EQ(run.paint().rasterised, 2);
    EXPECT_EQ(entries().size(), 4u);
}

TEST_F(DiskCache, AFolderThatCannotBeWrittenChangesNothingButTheSpeed) {
    const std::vector<Uint32> expected = uncached();
    // Under a plain file: no folder can be made there, whoever runs the test.
    std::ofstream(dir / "blocker") << "x";
    const auto unwritable = dir / "blocker" / "cache";
    for (int run = 0; run < 2; ++run) {
        GameRun r(dir.path(), unwritable);
        EXPECT_EQ(r.paint().rasterised, 2);
        EXPECT_TRUE(r.pixels() == expected);
        EXPECT_EQ(tb::pictureCache::counters().written, 0);
    }
}

TEST_F(DiskCache, WithoutAFolderNothingIsWritten) {
    GameRun run(dir.path(), {});
    EXPECT_EQ(run.paint().rasterised, 2);
    EXPECT_FALSE(std::filesystem::exists(cache));
    EXPECT_FALSE(tb::pictureCache::knownGood(tb::pictureCache::contentKey(kPicture)));
}

TEST_F(DiskCache, APictureDecodedOnceIsKnownGoodToLaterRuns) {
    const uint64_t key = tb::pictureCache::contentKey(kPicture);
    { GameRun(dir.path(), cache).paint(); }
    tb::usePictureCache(cache);
    EXPECT_TRUE(tb::pictureCache::knownGood(key));
    EXPECT_FALSE(tb::pictureCache::knownGood(tb::pictureCache::contentKey("<svg/>")));
    tb::usePictureCache({});
}

TEST_F(DiskCache, WordsDrawnOnceAreReadBackAndTheirFontIsKnownGood) {
    std::filesystem::create_directories(dir / "fonts");
    const auto font = dir / "fonts" / "default.ttf";
    std::filesystem::copy_file(tbtest::assetsDir() / "fonts" / "default.ttf", font);
    auto words = [&](GameRun& run) {
        run.h.spawn(R"({"name": "words", "children": [
            {"name": "title", "pos": [0, 250], "size": [500, 90], "components": [
                {"type": "Text", "text": "Tumble on", "fontSize": 60, "outline": true,
                 "color": [200, 40, 40, 255]}]}]})");
    };
    std::vector<Uint32> first;
    {
        GameRun run(dir.path(), cache);
        words(run);
        run.paint();
        EXPECT_EQ(tb::pictureCache::counters().written, 3) << "two sizes of the picture, the words";
        first = run.pixels();
    }
    GameRun again(dir.path(), cache);
    words(again);
    EXPECT_TRUE(tb::pictureCache::knownGood(tb::pictures::fontContentKey(font)))
        << "the font's check need not draw with it again";
    again.paint();
    EXPECT_EQ(tb::pictureCache::counters().hits, 3);
    EXPECT_EQ(tb::pictureCache::counters().written, 0);
    EXPECT_TRUE(again.pixels() == first);
}

TEST_F(DiskCache, TrimmingDropsTheOldestEntriesBeyondTheBudget) {
    std::filesystem::create_directories(cache);
    const auto now = std::filesystem::file_time_type::clock::now();
    for (int i = 0; i < 5; ++i) {
        const auto file = cache / ("entry" + std::to_string(i) + ".tbpic");
        std::ofstream(file) << std::string(1000, 'x');
        std::filesystem::last_write_time(file,
                                         now - std::chrono::hours(5 - i));  // entry4 is the newest
    }
    const auto stale = cache / "entry9.tbpic.tmp123-0";
    std::ofstream(stale) << "half written by a run that stopped";
    std::filesystem::last_write_time(stale, now - std::chrono::hours(1));
    tb::usePictureCache(cache);
    tb::pictureCache::trim(2500);
    tb::usePictureCache({});
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(std::filesystem::exists(cache / ("entry" + std::to_string(i) + ".tbpic")), i >= 3)
            << i;
    EXPECT_FALSE(std::filesystem::exists(stale));
}

TEST(CacheWriter, WritesAfterTheFrameAndNeverReadsPixelsThatWent) {
    TempDir dir;
    tb::usePictureCache(dir / "cache");
    std::vector<Uint32> a(64 * 64, 0xff336699u), b(64 * 64, 0x80ffffffu), last(64 * 64, 7);
    {
        tb::CacheWriter writer;
        for (uint64_t owner = 1; owner <= 20; ++owner)
            writer.write({1000 + owner,
                          64,
                          64,
                          {(owner == 20 ? last
                            : owner % 2 ? a
                                        : b)
                               .data(),
                           64 * 4, SDL_PIXELFORMAT_ARGB8888, 64, 64, owner % 2 == 1},
                          owner});
        writer.forget(20);  // its pixels go now: it must be written already or never
        last.clear();
        last.shrink_to_fit();
        writer.finish();
        const int written = tb::pictureCache::counters().written;
        EXPECT_GE(written, 19);
        EXPECT_LE(written, 20);
    }
    for (uint64_t owner = 1; owner < 20; ++owner) {
        const auto entry = tb::pictureCache::find(1000 + owner, 64, 64);
        ASSERT_TRUE(entry) << owner;
        EXPECT_EQ(entry->opaque, owner % 2 == 1);
        std::vector<Uint32> back(64 * 64);
        ASSERT_TRUE(tb::pictureCache::unpack(*entry, back.data(), 64 * 4));
        EXPECT_EQ(back[100], owner % 2 ? 0xff336699u : 0x80ffffffu) << owner;
    }
    tb::usePictureCache({});
}
