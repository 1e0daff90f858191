/* Rasterises SVG pictures through SDL2_image, the same path the game uses to
 * load its art, and writes each one as PNG. nanosvg silently skips what it
 * cannot draw, so looking at these PNGs is the only honest check of a picture.
 *
 * usage: svgpreview OUTDIR file.svg...
 * Each file becomes OUTDIR/<parent>_<name>.png so pictures with the same name
 * in different folders (two background.svg) do not overwrite each other.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <string.h>

static void out_name(const char *outdir, const char *path, char *buf, size_t n)
{
    const char *base = strrchr(path, '/');
    const char *parent = "";
    size_t parent_len = 0;
    if (base) {
        const char *p = base;
        while (p > path && p[-1] != '/')
            --p;
        parent = p;
        parent_len = (size_t)(base - p);
        ++base;
    } else {
        base = path;
    }
    size_t base_len = strlen(base);
    if (base_len > 4 && strcmp(base + base_len - 4, ".svg") == 0)
        base_len -= 4;
    if (parent_len)
        snprintf(buf, n, "%s/%.*s_%.*s.png", outdir, (int)parent_len, parent, (int)base_len, base);
    else
        snprintf(buf, n, "%s/%.*s.png", outdir, (int)base_len, base);
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: %s OUTDIR file.svg...\n", argv[0]);
        return 2;
    }
    if (IMG_Init(IMG_INIT_PNG) == 0) {
        fprintf(stderr, "IMG_Init: %s\n", IMG_GetError());
        return 1;
    }
    int failures = 0;
    for (int i = 2; i < argc; ++i) {
        SDL_RWops *rw = SDL_RWFromFile(argv[i], "rb");
        if (!rw) {
            fprintf(stderr, "%s: %s\n", argv[i], SDL_GetError());
            ++failures;
            continue;
        }
        SDL_Surface *s = IMG_Load_RW(rw, 1);
        if (!s) {
            fprintf(stderr, "%s: %s\n", argv[i], IMG_GetError());
            ++failures;
            continue;
        }
        char out[4096];
        out_name(argv[1], argv[i], out, sizeof out);
        if (IMG_SavePNG(s, out) != 0) {
            fprintf(stderr, "%s: %s\n", out, IMG_GetError());
            ++failures;
        } else {
            printf("%s %dx%d\n", out, s->w, s->h);
        }
        SDL_FreeSurface(s);
    }
    IMG_Quit();
    return failures ? 1 : 0;
}
