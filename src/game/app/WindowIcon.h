#pragma once

#include <string>

struct SDL_Surface;
struct SDL_Window;

namespace capshot {

// The program's icon inside the art folder; the desktop entry and the package use the same picture.
inline constexpr const char* kWindowIconFile = "app/icon.svg";
// Window managers scale the icon down; this is large enough for a task switcher.
inline constexpr int kWindowIconPixels = 128;

// The icon rasterised to a square of the given size, or null with a logged error (the caller frees it).
SDL_Surface* LoadWindowIcon(const std::string& artFolder, int pixels = kWindowIconPixels);

// Gives the window the program's icon; without the picture the window keeps the system's (logged).
void SetWindowIcon(SDL_Window* window, const std::string& artFolder);

}  // namespace capshot
