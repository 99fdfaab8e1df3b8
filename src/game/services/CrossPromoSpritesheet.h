#pragma once

#include <vector>

#include "engine/core/Life.h"
#include "engine/core/Singleton.h"
#include "game/core/Texture2D.h"
#include "game/services/CrossPromoSheet.h"

namespace engine {
class Image;
class Transform;
class World;
}  // namespace engine

namespace capshot {

// The animated promotion picture: one object that the promotion buttons borrow in turn. It plays the
// frames of CrossPromo's spritesheet (left to right, top to bottom) on its image, in unscaled time so
// it still moves on the pause panel.
class CrossPromoSpritesheet : public engine::SingletonPersistent<CrossPromoSpritesheet> {
 public:
  static constexpr double kFramesPerSecond = 12;

  // Builds the picture object with its image, detached and persistent.
  static CrossPromoSpritesheet* Create(engine::World& world);

  // Moves the picture under `tf`, filling it, and remembers where to go back to: its previous parent,
  // or `tf` itself when it had none.
  void SetTranform(engine::Transform* tf);
  // Back to the remembered parent when that one is active and not the current one; otherwise off any
  // parent (where nothing draws it).
  void OnPutMeBack();

  // Authored: the image the frames play on.
  engine::Ref<engine::Image> image;

  int CurrentFrame() const { return frame_; }
  int FrameCount() const { return static_cast<int>(frames_.size()); }

 protected:
  void Update() override;

 private:
  // Cuts the material's picture into frames when it changed.
  void RefreshFrames();
  void ShowFrame(int frame);

  engine::Ref<engine::GameObject> returnParent_;
  Texture2D source_;
  std::vector<Texture2D> frames_;
  double clock_ = 0;
  int frame_ = 0;
};

}  // namespace capshot
