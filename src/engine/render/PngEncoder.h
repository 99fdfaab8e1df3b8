#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// An 8-bit RGBA picture as a PNG file's bytes, byte for byte what SDL_image's IMG_SavePNG (libpng with
// its defaults) writes: each row takes whichever of the five filters gives the smallest sum of absolute
// values (the first on a tie), the rows are deflated at zlib's default level with the filtered strategy,
// and the stream goes out in IDAT chunks of 8192 bytes. libpng tries the filters byte by byte, which was
// more than half of saving a screenshot; here each is a plain loop over the row.
// Pictures below 16 KiB of filtered rows (where libpng narrows the zlib window) give nullopt: those
// are saved through SDL_image. nullopt too when zlib fails.
std::optional<std::string> EncodeRgbaPng(const uint8_t* rgba, int width, int height);

}  // namespace engine
