// Fuzzes what the drawing layer takes from outside the program:
// - any bytes as a picture cache entry, found and unpacked as a start would: an entry is either
//   refused (and gone from the disk) or of the size its request could give;
// - any size an SVG may give itself (the input's first three lines are its width, height and
//   viewBox), checked as a scene's picture is and then rasterised at the sizes the painter asks
//   for: a raster, when there is one, is never beyond its request.
// Either must end in a refusal, never a crash, a hang or an allocation beyond the request.
#include <SDL.h>
#include <stdlib.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/render/PictureCache.h"
#include "platform/render/Pictures.h"
#include "platform/render/Render.h"

namespace {

void require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz_picture: %s\n", what);
        std::abort();
    }
}

// A folder of the run's own, removed when the run ends.
const std::filesystem::path& cacheFolder() {
    static const struct Folder {
        std::filesystem::path path;
        Folder() {
            char name[] = "/tmp/tb-fuzz-picture-XXXXXX";
            require(mkdtemp(name) != nullptr, "cannot make a cache folder");
            path = name;
        }
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    } folder;
    return folder.path;
}

// The bytes as the entry their own header names (its content and asked size).
void readAsCacheEntry(const uint8_t* data, size_t size) {
    if (size < 24) return;
    uint64_t content = 0;
    int32_t askW = 0, askH = 0;
    std::memcpy(&content, data + 8, sizeof content);
    std::memcpy(&askW, data + 16, sizeof askW);
    std::memcpy(&askH, data + 20, sizeof askH);
    if (askW < 0 || askH < 0 || askW > 100000 || askH > 100000) return;
    tb::usePictureCache(cacheFolder());
    const auto file = tb::pictureCache::entryFile(content, askW, askH);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (auto entry = tb::pictureCache::find(content, askW, askH)) {
        require(tb::pictures::answersRequest(askW, askH, entry->width, entry->height),
                "an entry of a size its request cannot give was taken");
        if (SDL_Surface* s = tb::pictureCache::unpackSurface(*entry)) {
            require(s->w == entry->width && s->h == entry->height, "unpacked to another size");
            SDL_FreeSurface(s);
        } else {
            require(!std::filesystem::exists(file), "damaged pixels were left on the disk");
        }
    } else {
        require(!std::filesystem::exists(file), "a refused entry was left on the disk");
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
    tb::usePictureCache({});
}

// The input's first three lines as the root's width, height and viewBox (an empty line leaves
// the attribute out), on a small picture.
std::string svgOfSizes(const uint8_t* data, size_t size) {
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg")";
    for (const char* name : {"width", "height", "viewBox"}) {
        std::string value;
        std::getline(lines, value);
        // Lengths only: what can stand in a number, a unit or a list of them.
        std::erase_if(value, [](char c) {
            return c == '\0' ||
                   !(std::isalnum(static_cast<unsigned char>(c)) || std::strchr(" .,+-%", c));
        });
        if (value.size() > 40) value.resize(40);
        if (!value.empty()) svg += std::string(" ") + name + "=\"" + value + "\"";
    }
    return svg + R"(><rect x="1" y="1" width="38" height="28" fill="#3b2c35"/>)"
                 R"(<circle cx="20" cy="15" r="9" fill="#ffd35c"/></svg>)";
}

void rasteriseSizes(const uint8_t* data, size_t size) {
    tb::addBuiltinPicture("fuzz.svg", svgOfSizes(data, size));
    const tb::pictures::Source* source = tb::pictures::loadBuiltin("fuzz.svg");
    require(source != nullptr, "the picture went missing");
    if (!source->error.empty()) return;  // refused, as --check would
    struct Request {
        int width, height, threads;
    };
    // Fitted, and one side given (the painter's cover), whole and in bands.
    for (const Request r : {Request{64, 48, 1}, Request{48, 0, 1}, Request{0, 48, 1},
                            Request{320, 0, 2}, Request{0, 240, 2}}) {
        if (SDL_Surface* s = tb::pictures::rasterise(*source, r.width, r.height, r.threads)) {
            require(tb::pictures::answersRequest(r.width, r.height, s->w, s->h),
                    "a raster beyond its request");
            SDL_FreeSurface(s);
        }
    }
}

}  // namespace

// SDL keeps a little memory for good the first time it decodes or reports an error (its
// per-thread error text): both done once here, so that the leak check of each input sees only
// what that input did.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    for (const std::string warmUp : {"40\n30\n0 0 40 30\n", "x\ny\nz\n"})
        rasteriseSizes(reinterpret_cast<const uint8_t*>(warmUp.data()), warmUp.size());
    SDL_SetError("none yet");
    SDL_ClearError();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    readAsCacheEntry(data, size);
    rasteriseSizes(data, size);
    return 0;
}
