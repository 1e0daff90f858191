#pragma once
// The plain SDL2 reference the game's costs are measured against: one of the game's frames as a
// list of rectangles, each a picture rasterised by SDL_image at its size, a plain colour or a
// line of words, drawn with nothing but SDL. No engine, no caches, no threads: what a simple
// program showing the same screen would cost.
#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

namespace reference {

struct Rect {
    enum Kind { Picture, Fill, Words } kind = Fill;
    SDL_Rect at{};                        // canvas pixels, top-left corner
    SDL_Color color{255, 255, 255, 255};  // the fill, or the picture's and the words' tint
    std::string file;                     // the SVG, or the font of the words
    int px = 0;                           // the words' size
    std::string words;
};

struct Scene {
    std::vector<Rect> rects;  // back to front
};

// One line a rectangle; false when the file cannot be written.
bool save(const Scene& scene, const std::string& file);
std::optional<Scene> load(const std::string& file);

// A scene's textures on a renderer, made when constructed: every picture rasterised once, or,
// with a folder of ready pixels, read back from it when it holds the picture at that size (and
// written there when it does not). The ready pixels are plain 32-bit ARGB rows behind a small
// header: what a simple program that keeps its pictures would read.
class Drawing {
  public:
    Drawing(SDL_Renderer* renderer, const Scene& scene, const std::string& pixelFolder = {});
    ~Drawing();
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;
    // Clears the output and draws every rectangle.
    void draw();
    // Bytes of texture memory held.
    size_t textureBytes() const { return bytes_; }
    // Pictures read from ready pixels, and rasterised.
    int picturesRead() const { return read_; }
    int picturesRasterised() const { return rasterised_; }

  private:
    struct Item {
        const Rect* rect;
        SDL_Texture* texture = nullptr;
        SDL_Rect at{};
    };
    SDL_Renderer* renderer_;
    const Scene& scene_;
    std::vector<Item> items_;
    size_t bytes_ = 0;
    int read_ = 0, rasterised_ = 0;
};

}  // namespace reference
