/*
 * Rasterises the SVG icon from the art folder into a square surface and hands it to an SDL window.
 */
#include "game/app/WindowIcon.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "game/core/Logger.h"

namespace capshot {

namespace {
constexpr const char* kWindowIconTag = "[App]";
}

SDL_Surface* LoadWindowIcon(const std::string& artFolder, int pixels) {
  const std::string path = (std::filesystem::path(artFolder) / kWindowIconFile).string();
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  SDL_Surface* icon = file ? IMG_LoadSizedSVG_RW(file, pixels, pixels) : nullptr;
  // The sized SVG loader leaves the stream open, so it is closed here whether or not decoding
  // worked.
  if (file) SDL_RWclose(file);
  // Covers both a file that did not open and a picture that did not decode.
  if (!icon) Logger::Error("no window icon from " + path + ": " + SDL_GetError(), kWindowIconTag);
  return icon;
}

void SetWindowIcon(SDL_Window* window, const std::string& artFolder) {
  if (!window) return;
  if (SDL_Surface* icon = LoadWindowIcon(artFolder)) {
    SDL_SetWindowIcon(window, icon);  // SDL keeps its own copy
    SDL_FreeSurface(icon);
  }
}

}  // namespace capshot
