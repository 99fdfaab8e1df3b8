#include "engine/render/RenderContext.h"

#include <SDL.h>

#include <cmath>

namespace engine {

// Overwrites the scratch mesh that mesh() hands out, so geometry a caller has gathered there must
// be drawn first.
void RenderContext::DrawPlaceholder(const Affine2& toScreen, Rect local, float alpha) {
  mesh_.Clear();
  mesh_.AddQuad(local, {0, 0, 1, 1});
  VertexColors colors;
  colors.tint = {1, 0, 1, alpha};
  mesh_.Draw(sdl_, nullptr, toScreen, colors);
}

SDL_Texture* RenderContext::DotTexture() {
  const TextureCache::Entry* e = textures_.Get("builtin:dot", "1", [] {
    constexpr int kSize = 64;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return s;
    SDL_LockSurface(s);
    auto* px = static_cast<uint8_t*>(s->pixels);
    const float r = kSize * 0.5f;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        // Distance from the centre in radii: alpha is full up to 0.65, half at 0.825 and zero from
        // 1 on.
        const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
        // Solid core with a soft rim.
        const float a = Clamp01((1.0f - d) / 0.35f);
        uint8_t* p = px + y * s->pitch + x * 4;
        p[0] = p[1] = p[2] = 255;
        p[3] = UnitToByte(a);
      }
    }
    SDL_UnlockSurface(s);
    return s;
  });
  return e ? e->texture : nullptr;
}

}  // namespace engine
