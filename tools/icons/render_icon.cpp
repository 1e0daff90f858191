// Draws the game's icon at one size, through SDL_image as the game draws its art, for the sizes
// desktops look for in the icon theme.
// usage: render_icon ICON.svg SIZE OUT.png
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: render_icon ICON.svg SIZE OUT.png\n");
        return 2;
    }
    const int size = std::atoi(argv[2]);
    if (size <= 0) {
        std::fprintf(stderr, "render_icon: \"%s\" is not a size in pixels\n", argv[2]);
        return 2;
    }
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    SDL_Surface* picture = in ? IMG_LoadSizedSVG_RW(in, size, size) : nullptr;
    if (in) SDL_RWclose(in);
    if (!picture) {
        std::fprintf(stderr, "render_icon: %s: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(argv[3]).parent_path(), ec);
    const int saved = IMG_SavePNG(picture, argv[3]);
    SDL_FreeSurface(picture);
    if (saved != 0) {
        std::fprintf(stderr, "render_icon: %s: %s\n", argv[3], SDL_GetError());
        return 1;
    }
    return 0;
}
