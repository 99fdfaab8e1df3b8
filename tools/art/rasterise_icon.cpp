// Rasterises the program's SVG icon to a square PNG through SDL2_image (nanosvg, the rasteriser the
// game itself uses), for the desktop's icon theme folders.
//
//   rasterise_icon IN.svg OUT.png SIZE
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: rasterise_icon IN.svg OUT.png SIZE\n");
    return 2;
  }
  const int size = std::atoi(argv[3]);
  if (size <= 0 || size > 4096) {
    std::fprintf(stderr, "rasterise_icon: bad size %s\n", argv[3]);
    return 2;
  }
  SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
  SDL_Surface* icon = in ? IMG_LoadSizedSVG_RW(in, size, size) : nullptr;
  if (in) SDL_RWclose(in);
  if (!icon) {
    std::fprintf(stderr, "rasterise_icon: cannot read %s: %s\n", argv[1], SDL_GetError());
    return 1;
  }
  const bool saved = IMG_SavePNG(icon, argv[2]) == 0;
  if (!saved) std::fprintf(stderr, "rasterise_icon: cannot write %s: %s\n", argv[2], SDL_GetError());
  SDL_FreeSurface(icon);
  return saved ? 0 : 1;
}
