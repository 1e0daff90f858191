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
#include <unordered_map>
#include <unordered_set>

#include "platform/Template.h"
#include "platform/Trace.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "platform/render/Pictures.h"
#include "platform/render/Render.h"
#include "platform/tween/Tween.h"

namespace tb {
namespace {

// Textures held beyond this are dropped, least recently used first, once they are not drawn.
constexpr size_t kTextureBudget = 24u << 20;
// A texture not drawn for this many frames is dropped even under the budget.
constexpr int64_t kForgetAfterFrames = 600;
// When a screen goes, textures at least this large that no remaining object shows are dropped at
// once (its backgrounds); smaller ones, such as a particle's, wait for the age rule above.
constexpr size_t kDropWithScreenBytes = 128u << 10;
// A picture in motion whose nearest held size is smaller than this share of the wanted one is
// rasterised again (larger, ahead of a growth) rather than stretched up blurred.
constexpr float kStretchLimit = 0.9f;

struct Texture {
    SDL_Texture* texture = nullptr;
    std::string sprite;  // the picture's path; empty for texts
    int width = 0, height = 0;
    size_t bytes = 0;
    int64_t lastUsed = 0;
    Color mod{255, 255, 255, 255};
    bool opaque = false;   // every pixel opaque: copied without blending unless faded
    bool blending = true;  // the blend mode set on it now
};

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
        drop();
        for (auto& [key, font] : fonts) TTF_CloseFont(font);
    }

    void drop() {
        for (auto& [key, t] : textures) SDL_DestroyTexture(t.texture);
        textures.clear();
        sizesOf.clear();
        motion.clear();
    }

    // A texture of the pixels in `format`. The software renderer's textures are plain memory,
    // so the pixels are converted straight into them: a full-screen picture then never has a
    // converted copy of itself beside it (3 MiB less at the peak of every screen change).
    SDL_Texture* makeTexture(SDL_Surface* surface, Uint32 format) {
        const int w = surface->w, h = surface->h;
        if (surface->format->format == format) {
            SDL_Texture* tex = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, w, h);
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
        if (auto old = textures.find(key); old != textures.end())
            SDL_DestroyTexture(old->second.texture);
        Texture t;
        t.sprite = sprite;
        t.opaque = opaque;
        t.blending = !opaque;
        t.texture = tex;
        t.width = width;
        t.height = height;
        t.bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
        t.lastUsed = frame;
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
            if (total <= kTextureBudget && frame - used < kForgetAfterFrames) continue;
            auto it = textures.find(key);
            total -= it->second.bytes;
            SDL_DestroyTexture(it->second.texture);
            textures.erase(it);
        }
        forgetSizesNotHeld();
        for (auto it = motion.begin(); it != motion.end();)
            it = it->second.lastFrame < frame ? motion.erase(it) : std::next(it);
        stats->textureBytes = total;
    }

    // After a screen went: its large textures that no remaining object shows are freed now, not
    // when the budget or the age rule gets to them, and before the next screen's are made.
    void dropTexturesOfGoneObjects(const World& world) {
        std::unordered_set<std::string> shown;
        world.forEachObject([&](GameObject& o) {
            if (o.destroyPending()) return;
            for (const auto& c : o.components())
                if (const auto* image = dynamic_cast<const Image*>(c.get());
                    image && !image->sprite.empty())
                    shown.insert(image->sprite);
        });
        for (auto it = textures.begin(); it != textures.end();) {
            const Texture& t = it->second;
            if (!t.sprite.empty() && t.bytes >= kDropWithScreenBytes && !shown.count(t.sprite)) {
                SDL_DestroyTexture(t.texture);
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
        Texture* t = store(key, "", "", surface, false);
        SDL_FreeSurface(surface);
        return t;
    }

    // One image draw, planned in the first pass.
    struct Job {
        const Drawable* d;
        const pictures::Source* source = nullptr;
        Texture* texture = nullptr;
        std::string key, family;
        int w = 0, h = 0;        // wanted pixel size
        int askW = 0, askH = 0;  // what to ask the rasteriser for
        bool rasterise = false;
        pictures::Raster raster;
    };

    void plan(Job& j, const Viewport& v, bool exact) {
        const Drawable& d = *j.d;
        const Image& img = *d.image;
        const pictures::Source* src = pictures::loadBuiltin(img.sprite);
        if (!src) {
            try {
                src = &pictures::loadFile(assets.resolve(img.sprite));
            } catch (const LoadError& e) {
                // A sprite path that leaves the assets folder draws nothing.
                log::warningOnce(std::string("cannot draw a picture: ") + e.what());
                return;
            }
        }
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
        auto work = [](Job& j, int threads) {
            j.raster = pictures::rasteriseCached(*j.source, j.askW, j.askH, threads);
            if (!j.raster.empty() && !j.d->image->preserveAspect &&
                (j.raster.width() < j.askW - 1 || j.raster.height() < j.askH - 1)) {
                // The picture's own proportions differ from its rectangle: rasterise it large
                // enough to cover the rectangle and let the copy shrink the other side. Where
                // that would be beyond the largest raster, the fitted one is stretched instead.
                const bool wider = j.raster.width() >= j.askW - 1;
                pictures::Raster cover = pictures::rasteriseCached(*j.source, wider ? 0 : j.askW,
                                                                   wider ? j.askH : 0, threads);
                if (!cover.empty()) j.raster = std::move(cover);
            }
            const Drawable& d = *j.d;
            if (!d.rotated() && (d.flipX || d.flipY))
                flipSurface(j.raster.toSurface(threads), d.flipX, d.flipY);
        };
        // Large pictures (backgrounds) are cut into bands over every core, one after the other;
        // the many small ones share the cores a picture each.
        std::vector<Job*> small;
        auto large = [](const Job& j) { return static_cast<long>(j.askW) * j.askH >= 512L * 384L; };
        for (Job* j : jobs) {
            if (large(*j))
                work(*j, cores);
            else
                small.push_back(j);
        }
        pictures::parallelFor(small.size(), small.size() < 3 ? 1 : cores,
                              [&](size_t i) { work(*small[i], 1); });
        for (Job* j : jobs) {
            bool fromDisk = j->raster.kept.has_value();
            if (fromDisk &&
                !(j->texture = storeKept(j->key, j->family, j->d->image->sprite, j->raster))) {
                // The kept pixels were damaged (and are gone from the disk now): rasterise anew.
                fromDisk = false;
                work(*j, large(*j) ? cores : 1);
            }
            if (SDL_Surface* s = j->raster.surface; s && !j->texture)
                j->texture = store(j->key, j->family, j->d->image->sprite, s, pictures::opaque(s));
            // Said once per picture, not per size: a growing picture asks for a new size every
            // frame.
            if (!j->texture)
                log::warningOnce("cannot rasterise the picture \"" + j->d->image->sprite + "\"");
            j->raster = {};
            ++(fromDisk ? stats->fromDisk : stats->rasterised);
        }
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

    void copy(Texture& t, const Drawable& d, const Viewport& v, Color color, bool fitInside,
              bool naturalSize) {
        const Vec2 centre = v.toOutput(d.centre);
        float w = d.size.x * v.scale, h = d.size.y * v.scale;
        if (naturalSize) {
            w = static_cast<float>(t.width);
            h = static_cast<float>(t.height);
        } else if (fitInside && t.width > 0 && t.height > 0) {
            const float k = std::min(w / t.width, h / t.height);
            w = t.width * k;
            h = t.height * k;
        }
        applyMod(t, color);
        const bool modulated = !(color == Color{255, 255, 255, 255});
        ++stats->drawn;
        if (modulated) ++stats->modulated;
        if (!d.rotated()) {
            // Whole pixels at the texture's own size take the renderer's plain copy.
            const int iw =
                std::abs(w - t.width) < 1.0f ? t.width : static_cast<int>(std::lround(w));
            const int ih =
                std::abs(h - t.height) < 1.0f ? t.height : static_cast<int>(std::lround(h));
            SDL_Rect dst{static_cast<int>(std::lround(centre.x - iw / 2.0f)),
                         static_cast<int>(std::lround(centre.y - ih / 2.0f)), iw, ih};
            SDL_RenderCopy(renderer, t.texture, nullptr, &dst);
            return;
        }
        ++stats->rotated;
        SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
        int flip = SDL_FLIP_NONE;
        if (d.flipX) flip |= SDL_FLIP_HORIZONTAL;
        if (d.flipY) flip |= SDL_FLIP_VERTICAL;
        SDL_RenderCopyExF(renderer, t.texture, nullptr, &dst, d.angle, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
    }

    // An image with no picture is a plain rectangle of its colour (backgrounds, stand-ins).
    void fill(const Drawable& d, const Viewport& v, Color color) {
        const Vec2 c = v.toOutput(d.centre);
        const float hw = d.size.x * v.scale / 2, hh = d.size.y * v.scale / 2;
        ++stats->drawn;
        if (!d.rotated()) {
            // The plain fill: far cheaper than triangles, and unblended when opaque.
            SDL_SetRenderDrawBlendMode(renderer,
                                       color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
            const SDL_Rect r{
                static_cast<int>(std::lround(c.x - hw)), static_cast<int>(std::lround(c.y - hh)),
                static_cast<int>(std::lround(c.x + hw)) - static_cast<int>(std::lround(c.x - hw)),
                static_cast<int>(std::lround(c.y + hh)) - static_cast<int>(std::lround(c.y - hh))};
            SDL_RenderFillRect(renderer, &r);
            return;
        }
        const float rad = d.angle * 3.14159265f / 180.0f;
        const float cs = std::cos(rad), sn = std::sin(rad);
        const SDL_Color sc{color.r, color.g, color.b, color.a};
        SDL_Vertex corners[4];
        const float xs[4] = {-hw, hw, hw, -hw}, ys[4] = {-hh, -hh, hh, hh};
        for (int i = 0; i < 4; ++i)
            corners[i] = SDL_Vertex{{c.x + xs[i] * cs - ys[i] * sn, c.y + xs[i] * sn + ys[i] * cs}, sc, {0, 0}};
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

    void paint(const World& world, Viewport v, bool exact, PaintStats& s) {
        stats = &s;
        ++frame;
        const bool screenWent = std::any_of(roots.begin(), roots.end(),
                                            [](const Ref<GameObject>& r) { return !r.get(); });
        if (screenWent) dropTexturesOfGoneObjects(world);
        roots.clear();
        for (const auto& root : world.roots()) roots.emplace_back(root.get());
        const auto drawables = collectDrawables(world);
        std::vector<Job> jobs;
        jobs.reserve(drawables.size());
        for (const Drawable& d : drawables) {
            if (d.image && d.image->color.a == 0) continue;
            if (d.text && d.text->color.a == 0) continue;
            if (d.image && (d.size.x * v.scale < 0.5f || d.size.y * v.scale < 0.5f)) continue;
            Job j;
            j.d = &d;
            if (d.image && !d.image->sprite.empty()) plan(j, v, exact);
            jobs.push_back(std::move(j));
        }
        std::vector<Job*> toRasterise;
        for (Job& j : jobs)
            if (j.rasterise && j.source) toRasterise.push_back(&j);
        if (!toRasterise.empty()) rasteriseAll(toRasterise);
        for (Job& j : jobs)
            if (!j.texture && !j.key.empty()) j.texture = find(j.key);
        rasterising.clear();

        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_Rect canvas{static_cast<int>(std::lround(v.offsetX)),
                        static_cast<int>(std::lround(v.offsetY)),
                        static_cast<int>(std::lround(kCanvasWidth * v.scale)),
                        static_cast<int>(std::lround(kCanvasHeight * v.scale))};
        if (!jobs.empty() && coversCanvas(jobs.front())) {
            clearBars(canvas, v);
            s.canvasCleared = false;
        } else {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, 255, 244, 224, 255);
            SDL_RenderFillRect(renderer, &canvas);
            s.canvasCleared = true;
        }
        SDL_RenderSetClipRect(renderer, &canvas);

        for (Job& j : jobs) {
            const Drawable& d = *j.d;
            if (d.image) {
                if (d.image->sprite.empty())
                    fill(d, v, d.image->color);
                else if (j.texture)
                    copy(*j.texture, d, v, d.image->color, d.image->preserveAspect, false);
                continue;
            }
            const Text& text = *d.text;
            const int px = std::clamp(
                static_cast<int>(std::lround(text.fontSize * d.scale.y * v.scale)), 1, 512);
            const int wrap =
                d.size.x > 0 ? std::max(1, static_cast<int>(std::lround(d.size.x * v.scale))) : 0;
            if (Texture* t = textTexture(text, px, wrap)) {
                const Color tint = text.outline ? Color{255, 255, 255, text.color.a} : text.color;
                Drawable placed = d;
                placed.flipX = placed.flipY = false;
                copy(*t, placed, v, tint, false, true);
            }
        }
        SDL_RenderSetClipRect(renderer, nullptr);
        // What the first sweep could not tell: a picture the new screen shows at another size.
        if (screenWent) dropLargeTexturesNotDrawn();
        evict();
        stats = nullptr;
    }

    void dropLargeTexturesNotDrawn() {
        for (auto it = textures.begin(); it != textures.end();) {
            if (!it->second.sprite.empty() && it->second.bytes >= kDropWithScreenBytes &&
                it->second.lastUsed < frame) {
                SDL_DestroyTexture(it->second.texture);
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
    stats_ = PaintStats{};
    impl_->paint(world, viewport, exact, stats_);
}

void Painter::dropTextures() {
    impl_->drop();
}

}  // namespace tb
