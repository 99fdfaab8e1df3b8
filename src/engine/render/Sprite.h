#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RgbaImage.h"

namespace engine {

// Nine-slice insets in sprite pixels.
struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool IsZero() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
  bool operator==(const SpriteBorder&) const = default;
};

// What a renderer or image shows: a piece of art named "folder/name" (assets/art/folder/name.svg or
// .png), a picture made at run time (a capture, a download) or what a camera drew into a render
// texture. Cheap to copy.
//
// Pixel sizes are the art's own units (an SVG's width and height); pixelsPerUnit turns them into
// scene units (100 by default) and the border gives the nine-slice insets.
class Sprite {
 public:
  Sprite() = default;
  // Picks up the border, pixels per unit and pivot registered for this name in the ArtLibrary.
  static Sprite Art(const std::string& name);
  static Sprite FromImage(std::shared_ptr<const RgbaImage> image, std::string name = "image");
  static Sprite FromRenderTexture(std::shared_ptr<const RenderTexture> texture,
                                  std::string name = "render texture");

  bool valid() const { return !name_.empty() || image_ != nullptr || renderTexture_ != nullptr; }
  bool isArt() const { return image_ == nullptr && renderTexture_ == nullptr && !name_.empty(); }
  const std::string& name() const { return name_; }
  const std::shared_ptr<const RgbaImage>& image() const { return image_; }
  const std::shared_ptr<const RenderTexture>& renderTexture() const { return renderTexture_; }

  const SpriteBorder& border() const { return border_; }
  Sprite& SetBorder(SpriteBorder b) {
    border_ = b;
    return *this;
  }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  Sprite& SetPixelsPerUnit(float ppu) {
    pixelsPerUnit_ = ppu > 0 ? ppu : 100.0f;
    return *this;
  }
  // Normalised pivot inside the sprite, (0.5, 0.5) the centre.
  Vec2 pivot() const { return pivot_; }
  Sprite& SetPivot(Vec2 p) {
    pivot_ = p;
    return *this;
  }

  // Native size in sprite pixels (for art: read from the file once); (0, 0) when the art is missing.
  Vec2 PixelSize() const;
  // Native size in scene units.
  Vec2 NativeSize() const { return PixelSize() / pixelsPerUnit_; }

  bool operator==(const Sprite& o) const {
    return name_ == o.name_ && image_ == o.image_ && renderTexture_ == o.renderTexture_ &&
           border_ == o.border_ && pixelsPerUnit_ == o.pixelsPerUnit_ && pivot_ == o.pivot_;
  }

 private:
  std::string name_;
  std::shared_ptr<const RgbaImage> image_;
  std::shared_ptr<const RenderTexture> renderTexture_;
  SpriteBorder border_;
  float pixelsPerUnit_ = 100.0f;
  Vec2 pivot_{0.5f, 0.5f};
};

}  // namespace engine
