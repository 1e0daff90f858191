#include "ReferenceScene.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

namespace reference {
namespace {

bool opaque(SDL_Surface* s) {
    if (s->format->BytesPerPixel != 4 || !s->format->Amask) return !s->format->Amask;
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & s->format->Amask) != s->format->Amask) return false;
    }
    return true;
}

// Ready pixels of a picture at a size: "w h\n", then w x h 32-bit ARGB pixels.
std::string pixelFile(const std::string& folder, const Rect& r) {
    const size_t key = std::hash<std::string>{}(r.file);
    char name[96];
    std::snprintf(name, sizeof name, "/%016zx-%dx%d.argb", key, r.at.w, r.at.h);
    return folder + name;
}

SDL_Surface* readPixels(const std::string& file) {
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return nullptr;
    int w = 0, h = 0;
    SDL_Surface* s = nullptr;
    if (std::fscanf(f, "%d %d", &w, &h) == 2 && std::fgetc(f) == '\n' && w > 0 && h > 0 &&
        w <= 16384 && h <= 16384) {
        s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (s && std::fread(s->pixels, static_cast<size_t>(s->pitch) * h, 1, f) != 1) {
            SDL_FreeSurface(s);
            s = nullptr;
        }
    }
    std::fclose(f);
    return s;
}

void writePixels(const std::string& file, SDL_Surface* s) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return;
    if (FILE* f = std::fopen(file.c_str(), "wb")) {
        std::fprintf(f, "%d %d\n", argb->w, argb->h);
        std::fwrite(argb->pixels, static_cast<size_t>(argb->pitch) * argb->h, 1, f);
        std::fclose(f);
    }
    SDL_FreeSurface(argb);
}

}  // namespace

bool save(const Scene& scene, const std::string& file) {
    std::ofstream out(file);
    for (const Rect& r : scene.rects) {
        static const char* kinds[] = {"picture", "fill", "words"};
        out << kinds[r.kind] << ' ' << r.at.x << ' ' << r.at.y << ' ' << r.at.w << ' ' << r.at.h
            << ' ' << int(r.color.r) << ' ' << int(r.color.g) << ' ' << int(r.color.b) << ' '
            << int(r.color.a) << ' ' << r.px << '\t' << r.file << '\t' << r.words << '\n';
    }
    return static_cast<bool>(out);
}

std::optional<Scene> load(const std::string& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    Scene scene;
    for (std::string line; std::getline(in, line);) {
        const size_t tab = line.find('\t'), tab2 = line.find('\t', tab + 1);
        if (tab == std::string::npos || tab2 == std::string::npos) return std::nullopt;
        std::istringstream head(line.substr(0, tab));
        std::string kind;
        Rect r;
        int c[4];
        if (!(head >> kind >> r.at.x >> r.at.y >> r.at.w >> r.at.h >> c[0] >> c[1] >> c[2] >>
              c[3] >> r.px))
            return std::nullopt;
        r.kind = kind == "picture" ? Rect::Picture : kind == "words" ? Rect::Words : Rect::Fill;
        r.color = {Uint8(c[0]), Uint8(c[1]), Uint8(c[2]), Uint8(c[3])};
        r.file = line.substr(tab + 1, tab2 - tab - 1);
        r.words = line.substr(tab2 + 1);
        scene.rects.push_back(r);
    }
    return scene;
}

Drawing::Drawing(SDL_Renderer* renderer, const Scene& scene, const std::string& pixelFolder)
    : renderer_(renderer), scene_(scene) {
    for (const Rect& r : scene_.rects) {
        Item item{&r, nullptr, r.at};
        SDL_Surface* s = nullptr;
        if (r.kind == Rect::Picture) {
            const std::string ready = pixelFolder.empty() ? "" : pixelFile(pixelFolder, r);
            if (!ready.empty() && (s = readPixels(ready))) {
                ++read_;
            } else if (SDL_RWops* rw = SDL_RWFromFile(r.file.c_str(), "rb")) {
                s = IMG_LoadSizedSVG_RW(rw, r.at.w, r.at.h);
                SDL_RWclose(rw);
                ++rasterised_;
                if (s && !ready.empty()) writePixels(ready, s);
            }
        } else if (r.kind == Rect::Words) {
            if (!TTF_WasInit()) TTF_Init();
            if (TTF_Font* f = TTF_OpenFont(r.file.c_str(), r.px)) {
                s = TTF_RenderUTF8_Blended(f, r.words.c_str(), r.color);
                TTF_CloseFont(f);
            }
            if (s) item.at = {r.at.x - s->w / 2, r.at.y - s->h / 2, s->w, s->h};
        }
        if (s) {
            item.texture = SDL_CreateTextureFromSurface(renderer_, s);
            bytes_ += static_cast<size_t>(s->w) * static_cast<size_t>(s->h) * 4;
            // What a careful program does for a background: an opaque picture is copied, not
            // blended.
            if (item.texture && r.kind == Rect::Picture && r.color.a == 255 && opaque(s))
                SDL_SetTextureBlendMode(item.texture, SDL_BLENDMODE_NONE);
            SDL_FreeSurface(s);
            if (item.texture && r.kind == Rect::Picture)
                SDL_SetTextureAlphaMod(item.texture, r.color.a);
        }
        // Each picture at its own size in the middle of its rectangle (a picture of other
        // proportions fits inside): one plain copy, never a stretch.
        if (item.texture && r.kind == Rect::Picture) {
            int w = 0, h = 0;
            SDL_QueryTexture(item.texture, nullptr, nullptr, &w, &h);
            item.at = {r.at.x + (r.at.w - w) / 2, r.at.y + (r.at.h - h) / 2, w, h};
        }
        items_.push_back(item);
    }
}

Drawing::~Drawing() {
    for (Item& i : items_)
        if (i.texture) SDL_DestroyTexture(i.texture);
}

void Drawing::draw() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    for (const Item& i : items_) {
        if (i.rect->kind == Rect::Fill) {
            SDL_SetRenderDrawBlendMode(
                renderer_, i.rect->color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, i.rect->color.r, i.rect->color.g, i.rect->color.b,
                                   i.rect->color.a);
            SDL_RenderFillRect(renderer_, &i.at);
        } else if (i.texture) {
            SDL_RenderCopy(renderer_, i.texture, nullptr, &i.at);
        }
    }
}

}  // namespace reference
