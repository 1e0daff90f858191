// Whether a capture of a real screen (a PNG, or an X window dump as `xwd -root` writes it) shows
// what the game drew: the 1024 x 768 headless screenshot
// of the same moment, letterboxed into the game's window the way the game fits its canvas
// (scaled evenly, centred, black bars on the two sides left over). Only the part of the window
// that is on the screen counts.
//
//   tumblebrook_screen_match CAPTURE REFERENCE X Y WIDTH HEIGHT [--max-mismatch PERCENT]
//                            [--diff FILE.png]
//
// X Y WIDTH HEIGHT is the window on the capture. A pixel matches when the reference, scaled to
// the window, has a pixel of nearly the same colour at that point or one pixel beside it: the
// window rasterises the pictures at their drawn size, so edges land up to a pixel apart from the
// scaled screenshot. Prints the share of pixels that do not match; exits 0 when it is at most
// PERCENT (default 2), 1 when more, 2 on bad input. --diff writes the capture as a PNG with the
// pixels that do not match in magenta.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kCanvasWidth = 1024, kCanvasHeight = 768;
// How far apart (0..255, in the channel that differs most) two colours still count as the same.
constexpr int kTolerance = 48;

struct Picture {
    SDL_Surface* surface = nullptr;
    ~Picture() {
        if (surface) SDL_FreeSurface(surface);
    }
    int width() const { return surface->w; }
    int height() const { return surface->h; }
    Uint32& at(int x, int y) const {
        return static_cast<Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x];
    }
};

// An X window dump (`xwd -root`) in the true-colour form X servers write today: 24 or 32 bits a
// pixel with their colour masks, either byte order.
SDL_Surface* loadXwd(const std::vector<unsigned char>& data) {
    auto card32 = [&](size_t offset) {
        return offset + 4 > data.size()
                   ? 0u
                   : (Uint32{data[offset]} << 24 | Uint32{data[offset + 1]} << 16 |
                      Uint32{data[offset + 2]} << 8 | Uint32{data[offset + 3]});
    };
    const Uint32 headerSize = card32(0), version = card32(4), format = card32(8);
    const Uint32 width = card32(16), height = card32(20), byteOrder = card32(28);
    const Uint32 bitsPerPixel = card32(44), bytesPerLine = card32(48);
    const Uint32 masks[3] = {card32(56), card32(60), card32(64)};
    const Uint32 colours = card32(76);
    constexpr Uint32 kZPixmap = 2;
    if (version != 7 || format != kZPixmap || (bitsPerPixel != 32 && bitsPerPixel != 24) ||
        width == 0 || height == 0 || width > 16384 || height > 16384)
        return nullptr;
    const size_t start = size_t{headerSize} + size_t{colours} * 12;
    if (start + size_t{bytesPerLine} * height > data.size() ||
        bytesPerLine * 8 < width * bitsPerPixel)
        return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(width), static_cast<int>(height), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    auto channel = [](Uint32 value, Uint32 mask) {
        if (mask == 0) return Uint32{0};
        while (!(mask & 1)) {
            mask >>= 1;
            value >>= 1;
        }
        return (value & mask) * 255 / mask;
    };
    const size_t bytes = bitsPerPixel / 8;
    for (Uint32 y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
        for (Uint32 x = 0; x < width; ++x) {
            const unsigned char* px = &data[start + size_t{y} * bytesPerLine + x * bytes];
            Uint32 value = 0;
            for (size_t i = 0; i < bytes; ++i)
                value |= Uint32{px[byteOrder == 0 ? i : bytes - 1 - i]} << (8 * i);
            row[x] = 0xff000000u | channel(value, masks[0]) << 16 | channel(value, masks[1]) << 8 |
                     channel(value, masks[2]);
        }
    }
    return out;
}

bool load(const char* file, Picture& p) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), {});
    if (SDL_Surface* xwd = loadXwd(data)) {
        p.surface = xwd;
        return true;
    }
    SDL_Surface* raw = IMG_Load(file);
    if (!raw) {
        std::fprintf(stderr, "screen_match: cannot read %s: %s\n", file, IMG_GetError());
        return false;
    }
    p.surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    return p.surface != nullptr;
}

struct Rgb {
    float r, g, b;
};

Rgb rgb(Uint32 c) {
    return {static_cast<float>((c >> 16) & 0xff), static_cast<float>((c >> 8) & 0xff),
            static_cast<float>(c & 0xff)};
}

// The reference at a point of its own (pixel centres at .5), bilinear, clamped to its edges.
Rgb sample(const Picture& p, float x, float y) {
    x = std::clamp(x - 0.5f, 0.0f, static_cast<float>(p.width() - 1));
    y = std::clamp(y - 0.5f, 0.0f, static_cast<float>(p.height() - 1));
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const int x1 = std::min(x0 + 1, p.width() - 1), y1 = std::min(y0 + 1, p.height() - 1);
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto mix = [](Rgb a, Rgb b, float f) {
        return Rgb{a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f};
    };
    return mix(mix(rgb(p.at(x0, y0)), rgb(p.at(x1, y0)), fx),
               mix(rgb(p.at(x0, y1)), rgb(p.at(x1, y1)), fx), fy);
}

float distance(Rgb a, Rgb b) {
    return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}

bool number(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(out);
}

int usage() {
    std::fputs(
        "usage: tumblebrook_screen_match CAPTURE REFERENCE X Y WIDTH HEIGHT "
        "[--max-mismatch PERCENT] [--diff FILE.png]\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 7) return usage();
    double window[4];
    for (int i = 0; i < 4; ++i)
        if (!number(argv[3 + i], window[i])) return usage();
    double maxMismatch = 2;
    const char* diffFile = nullptr;
    for (int i = 7; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--max-mismatch" && i + 1 < argc && number(argv[i + 1], maxMismatch))
            ++i;
        else if (a == "--diff" && i + 1 < argc)
            diffFile = argv[++i];
        else
            return usage();
    }
    const double wx = window[0], wy = window[1], ww = window[2], wh = window[3];
    if (ww < 1 || wh < 1) return usage();
    Picture capture, reference;
    if (!load(argv[1], capture) || !load(argv[2], reference)) return 2;
    if (reference.width() != kCanvasWidth || reference.height() != kCanvasHeight) {
        std::fprintf(stderr, "screen_match: the reference is %dx%d, not the canvas's %dx%d\n",
                     reference.width(), reference.height(), kCanvasWidth, kCanvasHeight);
        return 2;
    }

    // The canvas inside the window, as the game fits it.
    const double scale = std::min(ww / kCanvasWidth, wh / kCanvasHeight);
    const double cx = wx + (ww - kCanvasWidth * scale) / 2,
                 cy = wy + (wh - kCanvasHeight * scale) / 2;
    const double cw = kCanvasWidth * scale, ch = kCanvasHeight * scale;
    // The window's pixels that are on the capture.
    const int left = std::max(0, static_cast<int>(std::ceil(wx)));
    const int top = std::max(0, static_cast<int>(std::ceil(wy)));
    const int right = std::min(capture.width(), static_cast<int>(std::floor(wx + ww)));
    const int bottom = std::min(capture.height(), static_cast<int>(std::floor(wy + wh)));
    const Rgb black{0, 0, 0};
    long compared = 0, mismatched = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const Rgb seen = rgb(capture.at(x, y));
            const double px = x + 0.5, py = y + 0.5;
            const bool inCanvas = px >= cx && px < cx + cw && py >= cy && py < cy + ch;
            // A pixel along the canvas's edge may be either; it is not counted.
            const bool onEdge = std::fabs(px - cx) < 1 || std::fabs(px - cx - cw) < 1 ||
                                std::fabs(py - cy) < 1 || std::fabs(py - cy - ch) < 1;
            if (onEdge) continue;
            ++compared;
            float best;
            if (!inCanvas) {
                best = distance(seen, black);
            } else {
                best = 1e9f;
                const float u = static_cast<float>((px - cx) / scale);
                const float v = static_cast<float>((py - cy) / scale);
                const float step = static_cast<float>(1 / scale);
                for (int dy = -1; dy <= 1 && best > kTolerance; ++dy)
                    for (int dx = -1; dx <= 1 && best > kTolerance; ++dx)
                        best = std::min(
                            best, distance(seen, sample(reference, u + dx * step, v + dy * step)));
            }
            if (best > kTolerance) {
                ++mismatched;
                if (diffFile) capture.at(x, y) = 0xffff00ff;
            }
        }
    }
    if (compared == 0) {
        std::fputs("screen_match: no pixel of the window is on the capture\n", stderr);
        return 2;
    }
    const double percent = 100.0 * static_cast<double>(mismatched) / static_cast<double>(compared);
    std::printf("%.2f%% of %ld pixels differ\n", percent, compared);
    if (diffFile && IMG_SavePNG(capture.surface, diffFile) != 0)
        std::fprintf(stderr, "screen_match: cannot write %s: %s\n", diffFile, IMG_GetError());
    return percent <= maxMismatch ? 0 : 1;
}
