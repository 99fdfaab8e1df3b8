/*
 * Builds sprites from one of three sources and reports their size in pixels. Each factory starts
 * from a default sprite; art sets neither picture pointer, so PixelSize falls back to looking its
 * name up in the ArtLibrary.
 */
#include "engine/render/Sprite.h"

#include "engine/core/World.h"
#include "engine/render/ArtLibrary.h"

namespace engine {

Sprite Sprite::Art(const std::string& name) {
  Sprite s;
  s.name_ = name;
  // Without a current World the library is not asked, and the sprite keeps no border, 100 pixels
  // per unit and a centred pivot.
  if (World::CurrentOrNull()) {
    if (const SpriteDefaults* d = ArtLibrary::Instance().FindSpriteDefaults(name)) {
      s.border_ = d->border;
      s.pixelsPerUnit_ = d->pixelsPerUnit;
      s.pivot_ = d->pivot;
    }
  }
  return s;
}

Sprite Sprite::FromImage(std::shared_ptr<const RgbaImage> image, std::string name) {
  Sprite s;
  s.name_ = std::move(name);
  s.image_ = std::move(image);
  return s;
}

Sprite Sprite::FromRenderTexture(std::shared_ptr<const RenderTexture> texture, std::string name) {
  Sprite s;
  s.name_ = std::move(name);
  s.renderTexture_ = std::move(texture);
  return s;
}

Vec2 Sprite::PixelSize() const {
  if (image_) return {static_cast<float>(image_->width()), static_cast<float>(image_->height())};
  if (renderTexture_)
    return {static_cast<float>(renderTexture_->width()), static_cast<float>(renderTexture_->height())};
  if (name_.empty() || !World::CurrentOrNull()) return {};
  const ArtInfo* info = ArtLibrary::Instance().Find(name_);
  return info ? Vec2{static_cast<float>(info->width), static_cast<float>(info->height)} : Vec2{};
}

}  // namespace engine
