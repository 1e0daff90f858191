// Draws the scene. The software renderer is slow at rotating and tinting, so a sprite that is
// neither rotated nor tinted goes through the plain copy at its exact rasterised size, opaque
// pictures are copied without blending, and mirrored sprites get a mirrored texture of their own
// instead of a rotation. Under an opaque full-screen background nothing else is cleared or
// filled: each pixel is written about once a frame.
#include <SDL.h>
#include <SDL_ttf.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Trace.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Template.h"
#include "engine/scene/Ui.h"
#include "engine/scene/World.h"
#include "platform/render/CacheWriter.h"
#include "platform/render/Pictures.h"
#include "platform/render/Render.h"

namespace tb {
namespace {

// Textures held beyond this are dropped, least recently used first, once they are not drawn.
constexpr size_t kTextureBudget = 24u << 20;
// A texture not drawn for this many frames is dropped even under the budget.
constexpr int64_t kForgetAfterFrames = 600;
// A texture this large that a frame did not draw is dropped at once: every level's full-screen
// cover, hidden after its opening, held 3 MiB for as long as the level lasted. Should it show
// again, the disk cache has it.
constexpr size_t kLargeTextureBytes = 512u << 10;
// A picture in motion whose nearest held size is smaller than this share of the wanted one is
// rasterised again (larger, ahead of a growth) rather than stretched up blurred.
constexpr float kStretchLimit = 0.9f;

struct Texture {
    SDL_Texture* texture = nullptr;
    std::string sprite;  // the picture's path; empty for texts
    std::string words;   // a text's words
    int width = 0, height = 0;
    size_t bytes = 0;
    int64_t lastUsed = 0;
    uint64_t serial = 0;  // a new number for every texture made, so a frame can tell it apart
    Color mod{255, 255, 255, 255};
    bool opaque = false;   // every pixel opaque: copied without blending unless faded
    bool blending = true;  // the blend mode set on it now
};

// Where one image or text landed on the output and what it put there. Two frames whose items
// land alike, in the same order, draw the same pixels; where they differ is all that needs
// drawing again.
struct Placed {
    const void* id = nullptr;  // the Image or Text
    SDL_Rect bounds{};         // every output pixel it may touch (empty: it draws nothing)
    // Stretched or turned: drawn whole, never cut at the edge of a changed area, where the
    // renderer would sample the picture a little differently from a whole copy.
    bool whole = false;
    uint64_t texture = 0;              // the texture's serial; 0 for a plain colour
    Color color;                       // the fill, or the texture's tint
    float x = 0, y = 0, w = 0, h = 0;  // the copy's or fill's rectangle, output pixels
    float angle = 0;
    uint8_t flip = 0;  // SDL_RendererFlip, for turned copies
    // The same thing drawn the same way at the same place (the bounds follow from the rest).
    bool operator==(const Placed& o) const {
        return id == o.id && whole == o.whole && texture == o.texture && color == o.color &&
               x == o.x && y == o.y && w == o.w && h == o.h && angle == o.angle && flip == o.flip;
    }
};

// Whether two rectangles share a pixel.
bool overlaps(const SDL_Rect& a, const SDL_Rect& b) {
    return SDL_HasIntersection(&a, &b) == SDL_TRUE;
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    if (SDL_RectEmpty(&a)) return b;
    if (SDL_RectEmpty(&b)) return a;
    SDL_Rect r;
    SDL_UnionRect(&a, &b, &r);
    return r;
}

void flipSurface(SDL_Surface* s, bool flipX, bool flipY) {
    if (!s || (!flipX && !flipY) || s->format->BytesPerPixel != 4) return;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    auto* pixels = static_cast<Uint8*>(s->pixels);
    if (flipX) {
        for (int y = 0; y < s->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(pixels + y * s->pitch);
            std::reverse(row, row + s->w);
        }
    }
    if (flipY) {
        std::vector<Uint8> tmp(static_cast<size_t>(s->pitch));
        for (int y = 0; y < s->h / 2; ++y) {
            Uint8* a = pixels + y * s->pitch;
            Uint8* b = pixels + (s->h - 1 - y) * s->pitch;
            std::copy(a, a + s->pitch, tmp.data());
            std::copy(b, b + s->pitch, a);
            std::copy(tmp.begin(), tmp.end(), b);
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}

// How much larger an object will be drawn by the scale tweens running on it and its parents, per
// axis (1 when none grows it), so a growing picture is rasterised once at the size it reaches.
Vec2 growthAhead(const GameObject& object) {
    Vec2 g{1, 1};
    for (const GameObject* o = &object; o; o = o->parent()) {
        const auto* runner = o->findComponent<TweenRunner>();
        if (!runner || !runner->enabled()) continue;
        const Vec3 now = o->transform().localScale;
        for (const Tween& t : runner->tweens()) {
            if (t.paused || t.finished || t.request.kind != TweenKind::ScaleTo) continue;
            auto grow = [](float current, float a, float b) {
                const float c = std::abs(current);
                return c > 1e-4f ? std::max(1.0f, std::max(std::abs(a), std::abs(b)) / c) : 1.0f;
            };
            g.x *= grow(now.x, t.from.x, t.to.x);
            g.y *= grow(now.y, t.from.y, t.to.y);
        }
    }
    return {std::min(g.x, 8.0f), std::min(g.y, 8.0f)};
}

std::string pictureKey(const std::string& path, int w, int h, bool fx, bool fy, bool fit) {
    return path + "|" + std::to_string(w) + "x" + std::to_string(h) + (fx ? "|fx" : "") +
           (fy ? "|fy" : "") + (fit ? "|fit" : "");
}

// Pictures of a screen are megabytes each and go when the screen goes. glibc's allocator maps such
// blocks on their own, but after the first is freed it raises its threshold and serves the next
// ones from the heap, which seldom shrinks: each screen change then left its pictures' memory
// behind. A fixed threshold keeps them mapped, so freeing them gives the memory back; fewer
// arenas keep the picture workers' allocations from being held in one arena per thread.
void keepLargePicturesMapped() {
#ifdef __GLIBC__
    static const bool once = [] {
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        mallopt(M_ARENA_MAX, 2);
        return true;
    }();
    (void)once;
#endif
}

// Light text gets a dark outline and dark text a light one, so words read on any background.
Color outlineFor(Color c) {
    const int luma = (c.r * 299 + c.g * 587 + c.b * 114) / 1000;
    return luma < 128 ? Color{255, 244, 224, 255} : Color{59, 44, 53, 255};
}

}  // namespace

struct Painter::Impl {
    SDL_Renderer* renderer;
    const TemplateLibrary& assets;
    int64_t frame = 0;
    std::unordered_map<std::string, Texture> textures;
    // For each picture (path and mirroring), the sizes held, to stretch the nearest one while an
    // object's size is still changing.
    std::unordered_map<std::string, std::vector<std::string>> sizesOf;
    // The drawn size of each image's object last frame: a size that changed since is in motion,
    // and is stretched from what is held instead of rasterised at every step.
    struct Motion {
        Vec2 size;
        int64_t lastFrame = 0;
    };
    std::unordered_map<const Image*, Motion> motion;
    std::unordered_set<std::string> rasterising;  // this frame's new sizes
    std::vector<Ref<GameObject>> roots;  // last frame's roots: one gone means a screen went
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    PaintStats* stats = nullptr;
    uint64_t serials = 0;
    // Where everything landed in the last frame drawn, for drawing only what changed since.
    std::vector<Placed> shown;
    Viewport shownViewport;
    bool painted = false;
    std::unordered_map<std::string, const pictures::Source*> sources;
    uint64_t sourcesGeneration = 0;
    CacheWriter writer;
    Uint32 opaqueFormat = SDL_PIXELFORMAT_ARGB8888;
    bool software = false;  // SDL's software renderer

    Impl(SDL_Renderer* r, const TemplateLibrary& a, Uint32 target) : renderer(r), assets(a) {
        keepLargePicturesMapped();
        SDL_RendererInfo info;
        software = SDL_GetRendererInfo(r, &info) == 0 && std::string(info.name) == "software";
        // Opaque pictures are kept in the pixel layout of what is drawn on: the window's, or the
        // 32-bit surface of an off-screen renderer.
        if (!target)
            if (SDL_Window* w = SDL_RenderGetWindow(r)) target = SDL_GetWindowPixelFormat(w);
        if (target && SDL_BYTESPERPIXEL(target) == 4 && !SDL_ISPIXELFORMAT_FOURCC(target))
            opaqueFormat = target;
    }

    ~Impl() {
        writer.finish();  // what the frames drawn so far rasterised reaches the disk
        drop();
        for (auto& [key, font] : fonts) TTF_CloseFont(font);
    }

    void drop() {
        painted = false;  // the output may have lost what was drawn with them, too
        for (auto& [key, t] : textures) destroy(t);
        textures.clear();
        sizesOf.clear();
        motion.clear();
    }

    // A texture goes; the cache writer first lets go of its pixels.
    void destroy(Texture& t) {
        writer.forget(t.serial);
        SDL_DestroyTexture(t.texture);
        t.texture = nullptr;
    }

    // A texture of the pixels in `format`. The software renderer's textures are plain memory,
    // so the pixels are converted straight into them: a full-screen picture then never has a
    // converted copy of itself beside it (3 MiB less at the peak of every screen change).
    SDL_Texture* makeTexture(SDL_Surface* surface, Uint32 format) {
        const int w = surface->w, h = surface->h;
        if (surface->format->format == format) {
            // The software renderer's streaming textures are the same memory as its static ones,
            // and their pixels can be read back for the disk cache.
            SDL_Texture* tex = SDL_CreateTexture(
                renderer, format, software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                w, h);
            if (tex && SDL_UpdateTexture(tex, nullptr, surface->pixels, surface->pitch) != 0) {
                SDL_DestroyTexture(tex);
                tex = nullptr;
            }
            return tex;
        }
        if (software) {
            SDL_Texture* tex =
                SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, w, h);
            void* pixels = nullptr;
            int pitch = 0;
            if (tex && SDL_LockTexture(tex, nullptr, &pixels, &pitch) == 0) {
                const int rc = SDL_ConvertPixels(w, h, surface->format->format, surface->pixels,
                                                 surface->pitch, format, pixels, pitch);
                SDL_UnlockTexture(tex);
                if (rc == 0) return tex;
            }
            if (tex) SDL_DestroyTexture(tex);
        }
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, format, 0);
        if (!converted) return nullptr;
        SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, converted);
        SDL_FreeSurface(converted);
        return tex;
    }

    // Pixels in the layout the target has (no alpha for opaque pictures) take SDL's plain
    // copying blits; any other layout goes through its slow per-pixel conversion every frame.
    Uint32 formatFor(bool opaque) const {
        return opaque ? opaqueFormat : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
    }

    Texture* store(const std::string& key, const std::string& family, const std::string& sprite,
                   SDL_Surface* surface, bool opaque, bool bitmap = false) {
        if (!surface) return nullptr;
        SDL_Texture* tex = makeTexture(surface, formatFor(opaque));
        return tex ? hold(key, family, sprite, tex, surface->w, surface->h, opaque, bitmap)
                   : nullptr;
    }

    // A picture the disk cache kept, unpacked straight into the texture's memory where the
    // renderer's textures are plain memory in the cache's layout (the software renderer), so
    // no full-screen copy of it is ever made beside the texture.
    Texture* storeKept(const std::string& key, const std::string& family, const std::string& sprite,
                       pictures::Raster& raster) {
        const pictureCache::Entry& kept = *raster.kept;
        const Uint32 format = formatFor(kept.opaque);
        // Opaque pixels read the same with their alpha byte taken as padding.
        const bool sameLayout =
            format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
        if (software && sameLayout) {
            SDL_Texture* tex = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING,
                                                 kept.width, kept.height);
            void* pixels = nullptr;
            int pitch = 0;
            if (tex && SDL_LockTexture(tex, nullptr, &pixels, &pitch) == 0) {
                const bool ok =
                    pictureCache::unpack(kept, pixels, pitch, pictures::workerThreads());
                SDL_UnlockTexture(tex);
                if (ok)
                    return hold(key, family, sprite, tex, kept.width, kept.height, kept.opaque,
                                false);
            }
            if (tex) SDL_DestroyTexture(tex);
            return nullptr;
        }
        return store(key, family, sprite, raster.toSurface(pictures::workerThreads()), kept.opaque);
    }

    Texture* hold(const std::string& key, const std::string& family, const std::string& sprite,
                  SDL_Texture* tex, int width, int height, bool opaque, bool bitmap) {
        SDL_SetTextureBlendMode(tex, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        // Rasterised pictures are drawn at their own size, where filtering changes nothing; what
        // is left is turning and stretching things in motion, which the software renderer
        // smooths at several times the cost (4 ms a frame for ten turning sprites). Bitmaps,
        // which are stretched at rest, keep the smooth filter.
        if (software && !bitmap) SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
        if (auto old = textures.find(key); old != textures.end()) destroy(old->second);
        Texture t;
        t.sprite = sprite;
        t.opaque = opaque;
        t.blending = !opaque;
        t.texture = tex;
        t.width = width;
        t.height = height;
        t.bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
        t.lastUsed = frame;
        t.serial = ++serials;
        auto [it, inserted] = textures.insert_or_assign(key, t);
        if (inserted && !family.empty()) sizesOf[family].push_back(key);
        return &it->second;
    }

    Texture* find(const std::string& key) {
        auto it = textures.find(key);
        if (it == textures.end()) return nullptr;
        it->second.lastUsed = frame;
        return &it->second;
    }

    // The held texture of a picture whose size is closest to the wanted one (preferring one at
    // least as large, which stays sharp when shrunk).
    Texture* nearest(const std::string& family, int w, int h) {
        auto it = sizesOf.find(family);
        if (it == sizesOf.end()) return nullptr;
        Texture* best = nullptr;
        long bestScore = 0;
        for (const std::string& key : it->second) {
            auto t = textures.find(key);
            if (t == textures.end()) continue;
            const long dw = t->second.width - w, dh = t->second.height - h;
            const long score = (dw < 0 || dh < 0 ? 1000000L : 0L) + std::labs(dw) + std::labs(dh);
            if (!best || score < bestScore) {
                best = &t->second;
                bestScore = score;
            }
        }
        if (best) best->lastUsed = frame;
        return best;
    }

    void evict() {
        size_t total = 0;
        for (auto& [key, t] : textures) total += t.bytes;
        std::vector<std::pair<int64_t, std::string>> candidates;
        for (auto& [key, t] : textures)
            if (t.lastUsed < frame) candidates.emplace_back(t.lastUsed, key);
        std::sort(candidates.begin(), candidates.end());
        for (auto& [used, key] : candidates) {
            const bool large = textures.find(key)->second.bytes >= kLargeTextureBytes;
            if (!large && total <= kTextureBudget && frame - used < kForgetAfterFrames) continue;
            auto it = textures.find(key);
            total -= it->second.bytes;
            destroy(it->second);
            textures.erase(it);
        }
        forgetSizesNotHeld();
        for (auto it = motion.begin(); it != motion.end();)
            it = it->second.lastFrame < frame ? motion.erase(it) : std::next(it);
        stats->textureBytes = total;
    }

    // After a screen went: its textures that no remaining object shows (its pictures and its
    // words) are freed now, not when the budget or the age rule gets to them, and before the next
    // screen's are made. A screen's small pictures add up: the selection's buttons alone left a
    // megabyte behind in every level.
    void dropTexturesOfGoneObjects(const World& world) {
        std::unordered_set<std::string> shown, words;
        world.forEachObject([&](GameObject& o) {
            if (o.destroyPending()) return;
            for (const auto& c : o.components()) {
                if (const auto* image = dynamic_cast<const Image*>(c.get());
                    image && !image->sprite.empty())
                    shown.insert(image->sprite);
                if (const auto* text = dynamic_cast<const Text*>(c.get())) words.insert(text->text);
            }
        });
        for (auto it = textures.begin(); it != textures.end();) {
            const Texture& t = it->second;
            const bool gone = t.sprite.empty() ? !words.count(t.words) : !shown.count(t.sprite);
            if (gone) {
                destroy(it->second);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
        forgetSizesNotHeld();
#ifdef __GLIBC__
        // The screen that went is given back to the system before the next one is drawn, so
        // the two never take memory at the same time.
        malloc_trim(0);
#endif
    }

    void forgetSizesNotHeld() {
        for (auto it = sizesOf.begin(); it != sizesOf.end();) {
            auto& keys = it->second;
            keys.erase(std::remove_if(keys.begin(), keys.end(),
                                      [&](const std::string& k) { return !textures.count(k); }),
                       keys.end());
            it = keys.empty() ? sizesOf.erase(it) : std::next(it);
        }
    }

    TTF_Font* font(const std::string& path, int px) {
        auto key = std::make_pair(path, px);
        if (auto it = fonts.find(key); it != fonts.end()) return it->second;
        TTF_Font* f = nullptr;
        std::string problem;
        if (TTF_WasInit() || TTF_Init() == 0) {
            try {
                f = TTF_OpenFont(assets.resolve(path).string().c_str(), px);
                if (!f) problem = SDL_GetError();
            } catch (const LoadError& e) {
                problem = e.what();
            }
        } else {
            problem = SDL_GetError();
        }
        if (f)
            TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
        else
            log::warningOnce("cannot draw text with the font \"" + path + "\" (" + problem + ")");
        fonts[key] = f;  // a font that cannot open is remembered as such: no retry every frame
        return f;
    }

    Texture* textTexture(const Text& text, int px, int wrap) {
        const bool outline = text.outline;
        std::string key = "text|";
        key.append(text.font)
            .append("|")
            .append(std::to_string(px))
            .append("|")
            .append(std::to_string(wrap));
        if (outline) {
            key.append("|o").append(std::to_string(text.color.r)).append(",");
            key.append(std::to_string(text.color.g))
                .append(",")
                .append(std::to_string(text.color.b));
        }
        key.append("|").append(text.text);
        if (Texture* t = find(key)) return t;
        // Words drawn before are read back from the picture cache, like pictures: a start with a
        // warm cache never wakes the font library, whose code alone is over a megabyte resident.
        uint64_t kept = 0;
        if (pictureCache::enabled()) {
            try {
                if (const uint64_t font = pictures::fontContentKey(assets.resolve(text.font)))
                    kept = pictureCache::contentKey(key) ^ font;
            } catch (const LoadError&) {
                // the font's path leaves the assets folder: font() says so below
            }
        }
        if (kept) {
            pictures::Raster raster;
            if ((raster.kept = pictureCache::findWords(kept)))
                if (Texture* t = storeKept(key, "", "", raster)) {
                    t->words = text.text;
                    return t;
                }
        }
        TTF_Font* f = font(text.font, px);
        if (!f) return nullptr;
        auto render = [&](SDL_Color c) {
            return wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, text.text.c_str(), c,
                                                             static_cast<Uint32>(wrap))
                            : TTF_RenderUTF8_Blended(f, text.text.c_str(), c);
        };
        SDL_Surface* surface = nullptr;
        if (!outline) {
            surface = render(SDL_Color{255, 255, 255, 255});  // tinted when drawn
        } else {
            const int width = std::max(1, px / 12);
            const Color o = outlineFor(text.color);
            TTF_SetFontOutline(f, width);
            SDL_Surface* back = render(SDL_Color{o.r, o.g, o.b, 255});
            TTF_SetFontOutline(f, 0);
            SDL_Surface* front = render(SDL_Color{text.color.r, text.color.g, text.color.b, 255});
            if (back && front) {
                SDL_Rect at{width, width, front->w, front->h};
                SDL_SetSurfaceBlendMode(front, SDL_BLENDMODE_BLEND);
                SDL_BlitSurface(front, nullptr, back, &at);
                surface = back;
                back = nullptr;
            }
            if (back) SDL_FreeSurface(back);
            if (front) SDL_FreeSurface(front);
        }
        if (!surface) {
            // An empty text has nothing to draw; anything else is a fault worth telling.
            if (!text.text.empty())
                log::warningOnce("cannot draw the text \"" + text.text + "\" with the font \"" +
                                 text.font + "\" (" + SDL_GetError() + ")");
            return nullptr;
        }
        if (kept) pictureCache::storeWords(kept, surface);
        Texture* t = store(key, "", "", surface, false);
        SDL_FreeSurface(surface);
        if (t) t->words = text.text;
        return t;
    }

    // The decoded picture of a sprite path, looked up once per screen: asking the file system
    // whether the file changed, for every picture in every frame drawn, cost a moving hint
    // more than drawing it. A file edited while the game runs shows from the next screen on.
    const pictures::Source* source(const std::string& sprite) {
        if (sourcesGeneration != pictures::generation()) {
            sources.clear();
            sourcesGeneration = pictures::generation();
        }
        if (auto it = sources.find(sprite); it != sources.end()) return it->second;
        const pictures::Source* src = pictures::loadBuiltin(sprite);
        if (!src) {
            try {
                src = &pictures::loadFile(assets.resolve(sprite));
            } catch (const LoadError& e) {
                // A sprite path that leaves the assets folder draws nothing.
                log::warningOnce(std::string("cannot draw a picture: ") + e.what());
            }
        }
        // loadFile may have replaced an older decoding of another picture's file: only what
        // is asked from now on counts.
        if (sourcesGeneration != pictures::generation()) {
            sources.clear();
            sourcesGeneration = pictures::generation();
        }
        // One that cannot be drawn is asked again (its file may appear) and warns once.
        if (src && src->error.empty()) sources.emplace(sprite, src);
        return src;
    }

    // One image draw, planned in the first pass.
    struct Job {
        const Drawable* d;
        const pictures::Source* source = nullptr;
        Texture* texture = nullptr;
        std::string key, family;
        Color tint;              // what the texture is tinted with when copied
        int w = 0, h = 0;        // wanted pixel size
        int askW = 0, askH = 0;  // what to ask the rasteriser for
        int cacheW = 0, cacheH = 0;  // what the disk cache keeps the picture under
        bool rasterise = false;
        bool writeLater = false;  // fresh: the cache writer keeps it on disk from its texture
        pictures::Raster raster;
    };

    void plan(Job& j, const Viewport& v, bool exact) {
        const Drawable& d = *j.d;
        const Image& img = *d.image;
        const pictures::Source* src = source(img.sprite);
        if (!src) return;
        if (!src->error.empty()) {
            log::warningOnce(src->error);
            return;
        }
        j.source = src;
        // Rotated sprites keep an unmirrored texture: the rotating copy mirrors for free.
        const bool bakeFlips = !d.rotated();
        const bool fx = bakeFlips && d.flipX, fy = bakeFlips && d.flipY;
        if (!src->svg) {
            j.key = pictureKey(img.sprite, 0, 0, fx, fy, false);
            j.texture = find(j.key);
            if (!j.texture) {
                SDL_Surface* copy = SDL_DuplicateSurface(src->bitmap);
                flipSurface(copy, fx, fy);
                j.texture = store(j.key, "", img.sprite, copy, pictures::opaque(copy), true);
                if (copy) SDL_FreeSurface(copy);
                ++stats->decoded;
            }
            return;
        }
        j.w = std::max(1, static_cast<int>(std::lround(d.size.x * v.scale)));
        j.h = std::max(1, static_cast<int>(std::lround(d.size.y * v.scale)));
        j.family = pictureKey(img.sprite, 0, 0, fx, fy, img.preserveAspect);
        j.key = pictureKey(img.sprite, j.w, j.h, fx, fy, img.preserveAspect);
        Motion& m = motion[&img];
        // Held still: drawn at this very size in the frame before too.
        const bool still = m.lastFrame == frame - 1 && m.size == d.size;
        m.size = d.size;
        m.lastFrame = frame;
        if ((j.texture = find(j.key))) return;
        if (rasterising.count(j.key)) return;  // another object asked for it this frame
        j.askW = j.w;
        j.askH = j.h;
        if (!exact && !still) {
            // A scale tween on the way: the size it will reach, so the picture is rasterised
            // once for the whole growth instead of at every step.
            const Vec2 g = growthAhead(*d.object);
            const int aheadW =
                std::max(j.w, static_cast<int>(std::lround(d.size.x * v.scale * g.x)));
            const int aheadH =
                std::max(j.h, static_cast<int>(std::lround(d.size.y * v.scale * g.y)));
            Texture* near = nearest(j.family, aheadW, aheadH);
            const bool growing = aheadW != j.w || aheadH != j.h;
            // A picture fitted inside its rectangle fills it one way only.
            const bool wideEnough = near && near->width >= kStretchLimit * aheadW;
            const bool tallEnough = near && near->height >= kStretchLimit * aheadH;
            const bool bigEnough =
                img.preserveAspect ? wideEnough || tallEnough : wideEnough && tallEnough;
            if (near && (!growing || bigEnough)) {
                j.texture = near;  // still changing size: stretch what we have
                stats->approximate = true;
                return;
            }
            if (growing) {
                j.askW = aheadW;
                j.askH = aheadH;
                j.key = pictureKey(img.sprite, aheadW, aheadH, fx, fy, img.preserveAspect);
                if ((j.texture = find(j.key))) return;
                if (rasterising.count(j.key)) return;
            }
        }
        j.rasterise = true;
        rasterising.insert(j.key);
    }

    void rasteriseAll(std::vector<Job*>& jobs) {
        const int cores = pictures::workerThreads();
        // The software renderer's textures are plain memory: a fresh picture is written into the
        // disk cache from its texture, by the cache writer, after the frame.
        const bool later = software && pictureCache::enabled();
        auto work = [later](Job& j, int threads) {
            const pictures::Source& src = *j.source;
            j.cacheW = j.askW;
            j.cacheH = j.askH;
            j.raster = pictures::rasteriseCached(src, j.askW, j.askH, threads, !later);
            bool onDisk = !later;  // the raster in hand is in the disk cache already
            if (!j.raster.empty() && !j.d->image->preserveAspect &&
                (j.raster.width() < j.askW - 1 || j.raster.height() < j.askH - 1)) {
                // The picture's own proportions differ from its rectangle: rasterise it large
                // enough to cover the rectangle and let the copy shrink the other side. Where
                // that would be beyond the largest raster, the fitted one is stretched instead.
                // (The first try is kept on disk too: it is what the next run asks for first.)
                if (later && j.raster.surface) {
                    pictureCache::store(src.contentKey, j.askW, j.askH, j.raster.surface, threads);
                    onDisk = true;
                }
                const bool wider = j.raster.width() >= j.askW - 1;
                const int coverW = wider ? 0 : j.askW, coverH = wider ? j.askH : 0;
                pictures::Raster cover =
                    pictures::rasteriseCached(src, coverW, coverH, threads, !later);
                if (!cover.empty()) {
                    j.raster = std::move(cover);
                    j.cacheW = coverW;
                    j.cacheH = coverH;
                    onDisk = !later;
                }
            }
            j.writeLater = j.raster.surface && !onDisk;
            const Drawable& d = *j.d;
            if (!d.rotated() && (d.flipX || d.flipY)) {
                // The disk keeps the picture the right way round.
                if (j.writeLater)
                    pictureCache::store(src.contentKey, j.cacheW, j.cacheH, j.raster.surface,
                                        threads);
                j.writeLater = false;
                flipSurface(j.raster.toSurface(threads), d.flipX, d.flipY);
            }
        };
        // A picture's texture is made as soon as it is rasterised, and its pixels let go: the
        // pictures of a screen are never all held twice.
        auto finish = [&](Job* j, int threads) {
            bool fromDisk = j->raster.kept.has_value();
            if (fromDisk &&
                !(j->texture = storeKept(j->key, j->family, j->d->image->sprite, j->raster))) {
                // The kept pixels were damaged (and are gone from the disk now): rasterise anew.
                fromDisk = false;
                work(*j, threads);
            }
            if (SDL_Surface* s = j->raster.surface; s && !j->texture) {
                j->texture = store(j->key, j->family, j->d->image->sprite, s, pictures::opaque(s));
                if (j->writeLater) writeLater(*j, s);
            }
            // Said once per picture, not per size: a growing picture asks for a new size every
            // frame.
            if (!j->texture)
                log::warningOnce("cannot rasterise the picture \"" + j->d->image->sprite + "\"");
            j->raster = {};
            ++(fromDisk ? stats->fromDisk : stats->rasterised);
        };
        // Large pictures (backgrounds) are cut into bands over every core, one after the other;
        // the many small ones share the cores a picture each.
        std::vector<Job*> small;
        auto large = [](const Job& j) { return static_cast<long>(j.askW) * j.askH >= 512L * 384L; };
        for (Job* j : jobs) {
            if (large(*j)) {
                work(*j, cores);
                finish(j, cores);
            } else {
                small.push_back(j);
            }
        }
        pictures::parallelFor(small.size(), small.size() < 3 ? 1 : cores,
                              [&](size_t i) { work(*small[i], 1); });
        for (Job* j : small) finish(j, 1);
    }

    // Queues the disk cache's copy of a fresh picture, read from its texture's own pixels (or,
    // where those cannot be read, written now from the surface it was made from).
    void writeLater(const Job& j, SDL_Surface* made) {
        Texture& t = *j.texture;
        void* pixels = nullptr;
        int pitch = 0;
        Uint32 format = 0;
        SDL_QueryTexture(t.texture, &format, nullptr, nullptr, nullptr);
        if (SDL_BYTESPERPIXEL(format) == 4 &&
            SDL_LockTexture(t.texture, nullptr, &pixels, &pitch) == 0) {
            SDL_UnlockTexture(t.texture);  // the software renderer's pixels stay where they are
            writer.write({j.source->contentKey,
                          j.cacheW,
                          j.cacheH,
                          {pixels, pitch, format, t.width, t.height, t.opaque},
                          t.serial});
            return;
        }
        pictureCache::store(j.source->contentKey, j.cacheW, j.cacheH, made);
    }

    void applyMod(Texture& t, Color c) {
        const bool blend = !t.opaque || c.a < 255;
        if (blend != t.blending) {
            SDL_SetTextureBlendMode(t.texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            t.blending = blend;
        }
        if (t.mod == c) return;
        if (t.mod.r != c.r || t.mod.g != c.g || t.mod.b != c.b)
            SDL_SetTextureColorMod(t.texture, c.r, c.g, c.b);
        if (t.mod.a != c.a) SDL_SetTextureAlphaMod(t.texture, c.a);
        t.mod = c;
    }

    // Where a job lands on the output and what it puts there.
    Placed place(const Job& j, const Viewport& v) const {
        const Drawable& d = *j.d;
        Placed p;
        p.id = d.image ? static_cast<const void*>(d.image) : static_cast<const void*>(d.text);
        const Vec2 centre = v.toOutput(d.centre);
        float w = d.size.x * v.scale, h = d.size.y * v.scale;
        if (d.image && d.image->sprite.empty()) {
            p.color = d.image->color;
        } else if (j.texture) {
            const Texture& t = *j.texture;
            p.texture = t.serial;
            p.color = j.tint;
            if (d.text) {
                // Words are drawn at the size they were rendered, never stretched or mirrored.
                w = static_cast<float>(t.width);
                h = static_cast<float>(t.height);
            } else {
                if (d.image->preserveAspect && t.width > 0 && t.height > 0) {
                    const float k = std::min(w / t.width, h / t.height);
                    w = t.width * k;
                    h = t.height * k;
                }
                p.flip = static_cast<uint8_t>((d.flipX ? SDL_FLIP_HORIZONTAL : 0) |
                                              (d.flipY ? SDL_FLIP_VERTICAL : 0));
            }
            // Whole pixels at the texture's own size take the renderer's plain copy.
            if (std::abs(w - t.width) < 1.0f) w = static_cast<float>(t.width);
            if (std::abs(h - t.height) < 1.0f) h = static_cast<float>(t.height);
        } else {
            return p;  // a picture that cannot be drawn: nothing lands anywhere
        }
        const bool picture = p.texture != 0;
        if (!d.rotated()) {
            SDL_Rect r;
            if (picture) {
                const int iw = static_cast<int>(std::lround(w)),
                          ih = static_cast<int>(std::lround(h));
                r = {static_cast<int>(std::lround(centre.x - iw / 2.0f)),
                     static_cast<int>(std::lround(centre.y - ih / 2.0f)), iw, ih};
                p.whole = iw != j.texture->width || ih != j.texture->height;
            } else {
                const int x0 = static_cast<int>(std::lround(centre.x - w / 2));
                const int y0 = static_cast<int>(std::lround(centre.y - h / 2));
                r = {x0, y0, static_cast<int>(std::lround(centre.x + w / 2)) - x0,
                     static_cast<int>(std::lround(centre.y + h / 2)) - y0};
            }
            p.x = static_cast<float>(r.x);
            p.y = static_cast<float>(r.y);
            p.w = static_cast<float>(r.w);
            p.h = static_cast<float>(r.h);
            p.bounds = r;
            return p;
        }
        p.angle = d.angle;
        p.whole = true;
        p.x = centre.x - w / 2;
        p.y = centre.y - h / 2;
        p.w = w;
        p.h = h;
        // The turned rectangle's box, with room for the rasteriser's rounding at its edges.
        const float rad = d.angle * 3.14159265f / 180.0f;
        const float ex = (std::abs(std::cos(rad)) * w + std::abs(std::sin(rad)) * h) / 2;
        const float ey = (std::abs(std::sin(rad)) * w + std::abs(std::cos(rad)) * h) / 2;
        constexpr float kMargin = 3;
        const int x0 = static_cast<int>(std::floor(centre.x - ex - kMargin));
        const int y0 = static_cast<int>(std::floor(centre.y - ey - kMargin));
        p.bounds = {x0, y0, static_cast<int>(std::ceil(centre.x + ex + kMargin)) - x0,
                    static_cast<int>(std::ceil(centre.y + ey + kMargin)) - y0};
        return p;
    }

    void draw(const Job& j, const Placed& p) {
        if (SDL_RectEmpty(&p.bounds)) return;
        ++stats->drawn;
        if (!j.texture) {
            fill(p);
            return;
        }
        Texture& t = *j.texture;
        applyMod(t, p.color);
        if (!(p.color == Color{255, 255, 255, 255})) ++stats->modulated;
        if (p.angle == 0) {
            SDL_RenderCopy(renderer, t.texture, nullptr, &p.bounds);
            return;
        }
        ++stats->rotated;
        const SDL_FRect dst{p.x, p.y, p.w, p.h};
        SDL_RenderCopyExF(renderer, t.texture, nullptr, &dst, p.angle, nullptr,
                          static_cast<SDL_RendererFlip>(p.flip));
    }

    // An image with no picture is a plain rectangle of its colour (backgrounds, stand-ins).
    void fill(const Placed& p) {
        const Color color = p.color;
        if (p.angle == 0) {
            // The plain fill: far cheaper than triangles, and unblended when opaque.
            SDL_SetRenderDrawBlendMode(renderer,
                                       color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
            SDL_RenderFillRect(renderer, &p.bounds);
            return;
        }
        const float hw = p.w / 2, hh = p.h / 2;
        const float cxo = p.x + hw, cyo = p.y + hh;
        const float rad = p.angle * 3.14159265f / 180.0f;
        const float cs = std::cos(rad), sn = std::sin(rad);
        const SDL_Color sc{color.r, color.g, color.b, color.a};
        SDL_Vertex corners[4];
        const float xs[4] = {-hw, hw, hw, -hw}, ys[4] = {-hh, -hh, hh, hh};
        for (int i = 0; i < 4; ++i)
            corners[i] = SDL_Vertex{
                {cxo + xs[i] * cs - ys[i] * sn, cyo + xs[i] * sn + ys[i] * cs}, sc, {0, 0}};
        const int order[6] = {0, 1, 2, 0, 2, 3};
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer, nullptr, corners, 4, order, 6);
    }

    // Whether the first thing drawn hides the whole canvas with opaque pixels (a full-screen
    // background), so the canvas needs no clearing under it.
    static bool coversCanvas(const Job& j) {
        const Drawable& d = *j.d;
        if (!d.image || d.rotated() || d.image->color.a != 255) return false;
        if (!d.image->sprite.empty() &&
            !(j.texture && j.texture->opaque && !d.image->preserveAspect))
            return false;
        const float left = d.centre.x - d.size.x / 2, right = d.centre.x + d.size.x / 2;
        const float top = d.centre.y - d.size.y / 2, bottom = d.centre.y + d.size.y / 2;
        return left <= 0.5f && top <= 0.5f && right >= kCanvasWidth - 0.5f &&
               bottom >= kCanvasHeight - 0.5f;
    }

    // Black bars where the canvas does not reach the output's edges.
    void clearBars(const SDL_Rect& canvas, const Viewport& v) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        const SDL_Rect bars[4] = {
            {0, 0, v.outputWidth, canvas.y},
            {0, canvas.y + canvas.h, v.outputWidth, v.outputHeight - canvas.y - canvas.h},
            {0, canvas.y, canvas.x, canvas.h},
            {canvas.x + canvas.w, canvas.y, v.outputWidth - canvas.x - canvas.w, canvas.h}};
        for (const SDL_Rect& r : bars)
            if (r.w > 0 && r.h > 0) SDL_RenderFillRect(renderer, &r);
    }

    // The parts of the output that must be drawn again for it to show `now` where it shows the
    // last frame drawn: none when everything lands alike; nothing at all (draw everything) when
    // that is simpler: another output size, things that changed places in the drawing order, or
    // changes that cover most of the canvas anyway. Changes far apart stay apart (five germs
    // wobbling in the corners are five small areas, not the screen between them).
    std::optional<std::vector<SDL_Rect>> changedAreas(const std::vector<Placed>& now,
                                                      const Viewport& v,
                                                      const SDL_Rect& canvas) const {
        if (!painted || v.outputWidth != shownViewport.outputWidth ||
            v.outputHeight != shownViewport.outputHeight || v.scale != shownViewport.scale ||
            v.offsetX != shownViewport.offsetX || v.offsetY != shownViewport.offsetY)
            return std::nullopt;
        std::unordered_map<const void*, size_t> before;
        before.reserve(shown.size());
        for (size_t i = 0; i < shown.size(); ++i) before.emplace(shown[i].id, i);
        std::vector<bool> kept(shown.size(), false);
        std::vector<SDL_Rect> areas;
        auto add = [&](const SDL_Rect& r) {
            if (!SDL_RectEmpty(&r)) areas.push_back(r);
        };
        std::optional<size_t> previous;
        for (const Placed& p : now) {
            const auto it = before.find(p.id);
            if (it == before.end()) {
                add(p.bounds);
                continue;
            }
            const size_t i = it->second;
            if (previous && i < *previous) return std::nullopt;  // drawn in another order now
            previous = i;
            kept[i] = true;
            if (!(shown[i] == p)) {
                add(shown[i].bounds);
                add(p.bounds);
            }
        }
        for (size_t i = 0; i < shown.size(); ++i)
            if (!kept[i]) add(shown[i].bounds);
        // Many scattered changes: one area is as good, and quicker to work out.
        constexpr size_t kMostAreas = 48;
        if (areas.size() > kMostAreas) {
            SDL_Rect all{};
            for (const SDL_Rect& r : areas) all = unite(all, r);
            areas = {all};
        }
        // Areas that meet, or that would cost little more as one, become one; stretched and
        // turned pictures that meet an area are drawn whole, so the area grows to hold them.
        for (bool changed = true; changed;) {
            changed = false;
            for (size_t i = 0; i < areas.size(); ++i) {
                for (const Placed& p : now) {
                    if (!p.whole || !overlaps(p.bounds, areas[i])) continue;
                    const SDL_Rect wider = unite(areas[i], p.bounds);
                    if (!SDL_RectEquals(&wider, &areas[i])) {
                        areas[i] = wider;
                        changed = true;
                    }
                }
                for (size_t j = i + 1; j < areas.size(); ++j) {
                    const SDL_Rect both = unite(areas[i], areas[j]);
                    const long joined = 1L * both.w * both.h;
                    const long apart = 1L * areas[i].w * areas[i].h + 1L * areas[j].w * areas[j].h;
                    if (overlaps(areas[i], areas[j]) || 4 * joined <= 5 * apart) {
                        areas[i] = both;
                        areas.erase(areas.begin() + static_cast<long>(j));
                        changed = true;
                        --j;
                    }
                }
            }
        }
        std::vector<SDL_Rect> inside;
        long total = 0;
        for (const SDL_Rect& r : areas) {
            SDL_Rect clipped{};
            if (!SDL_IntersectRect(&r, &canvas, &clipped)) continue;
            inside.push_back(clipped);
            total += 1L * clipped.w * clipped.h;
        }
        if (2 * total > 1L * canvas.w * canvas.h) return std::nullopt;
        return inside;
    }

    void paint(const World& world, const std::vector<Drawable>& drawables, Viewport v, bool exact,
               bool onlyChanges, PaintStats& s) {
        stats = &s;
        ++frame;
        const bool screenWent = std::any_of(roots.begin(), roots.end(),
                                            [](const Ref<GameObject>& r) { return !r.get(); });
        if (screenWent) {
            dropTexturesOfGoneObjects(world);
            sources.clear();  // a new screen looks at its files afresh
        }
        roots.clear();
        for (const auto& root : world.roots()) roots.emplace_back(root.get());
        std::vector<Job> jobs;
        jobs.reserve(drawables.size());
        for (const Drawable& d : drawables) {
            if (!drawsSomething(d, v)) continue;
            Job j;
            j.d = &d;
            if (d.image && !d.image->sprite.empty()) plan(j, v, exact);
            jobs.push_back(std::move(j));
        }
        std::vector<Job*> toRasterise;
        for (Job& j : jobs)
            if (j.rasterise && j.source) toRasterise.push_back(&j);
        if (!toRasterise.empty()) rasteriseAll(toRasterise);
        for (Job& j : jobs) {
            const Drawable& d = *j.d;
            if (d.image) {
                if (!j.texture && !j.key.empty()) j.texture = find(j.key);
                j.tint = d.image->color;
                continue;
            }
            // Words are rendered before anything is drawn, so where they land is known.
            const Text& text = *d.text;
            const int px = std::clamp(
                static_cast<int>(std::lround(text.fontSize * d.scale.y * v.scale)), 1, 512);
            const int wrap =
                d.size.x > 0 ? std::max(1, static_cast<int>(std::lround(d.size.x * v.scale))) : 0;
            j.texture = textTexture(text, px, wrap);
            j.tint = text.outline ? Color{255, 255, 255, text.color.a} : text.color;
        }
        rasterising.clear();
        std::vector<Placed> placed;
        placed.reserve(jobs.size());
        for (const Job& j : jobs) placed.push_back(place(j, v));

        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_Rect canvas{static_cast<int>(std::lround(v.offsetX)),
                        static_cast<int>(std::lround(v.offsetY)),
                        static_cast<int>(std::lround(kCanvasWidth * v.scale)),
                        static_cast<int>(std::lround(kCanvasHeight * v.scale))};
        const auto areas = onlyChanges ? changedAreas(placed, v, canvas) : std::nullopt;
        const bool covered = !jobs.empty() && coversCanvas(jobs.front());
        s.canvasCleared = !covered;
        if (areas) {
            SDL_Rect all{};
            for (const SDL_Rect& area : *areas) {
                s.drawnAreas.push_back({area.x, area.y, area.w, area.h});
                all = unite(all, area);
                SDL_RenderSetClipRect(renderer, &area);
                if (!covered) {
                    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
                    SDL_SetRenderDrawColor(renderer, 255, 244, 224, 255);
                    SDL_RenderFillRect(renderer, &area);
                }
                for (size_t i = 0; i < jobs.size(); ++i)
                    if (overlaps(placed[i].bounds, area)) draw(jobs[i], placed[i]);
            }
            s.drawnArea = {all.x, all.y, all.w, all.h};
        } else {
            s.drawnArea = {0, 0, v.outputWidth, v.outputHeight};
            s.drawnAreas = {s.drawnArea};
            if (covered) {
                clearBars(canvas, v);
            } else {
                SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
                SDL_RenderClear(renderer);
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer, 255, 244, 224, 255);
                SDL_RenderFillRect(renderer, &canvas);
            }
            SDL_RenderSetClipRect(renderer, &canvas);
            for (size_t i = 0; i < jobs.size(); ++i) draw(jobs[i], placed[i]);
        }
        SDL_RenderSetClipRect(renderer, nullptr);
        shown = std::move(placed);
        shownViewport = v;
        painted = true;
        // What the first sweep could not tell: a picture the new screen shows at another size.
        if (screenWent) dropTexturesNotDrawn();
        evict();
        stats = nullptr;
    }

    void dropTexturesNotDrawn() {
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.lastUsed < frame) {
                destroy(it->second);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
        forgetSizesNotHeld();
    }
};

Painter::Painter(SDL_Renderer* renderer, const TemplateLibrary& assets, uint32_t targetFormat)
    : impl_(std::make_unique<Impl>(renderer, assets, targetFormat)) {}

Painter::~Painter() = default;

void Painter::paint(const World& world, Viewport viewport, bool exact) {
    paint(world, collectDrawables(world), viewport, exact);
}

void Painter::paint(const World& world, const std::vector<Drawable>& drawables, Viewport viewport,
                    bool exact) {
    stats_ = PaintStats{};
    impl_->paint(world, drawables, viewport, exact, false, stats_);
}

void Painter::paintChanges(const World& world, const std::vector<Drawable>& drawables,
                           Viewport viewport) {
    stats_ = PaintStats{};
    impl_->paint(world, drawables, viewport, false, true, stats_);
}

void Painter::dropTextures() {
    impl_->drop();
}

void Painter::finishCacheWrites() {
    impl_->writer.finish();
}

}  // namespace tb
