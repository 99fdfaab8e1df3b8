#pragma once

#include <vector>

#include "game/play/StoreTile.h"

namespace capshot {

struct FaceData;

// A face tile of the store: shows the face, its price or whether the displayed bottle wears it, and
// buys or puts it on when tapped.
class FaceItem : public StoreTile {
 public:
  // Authored: the layers of the face picture, and the picture of each face (by itemID), one sprite
  // per layer.
  std::vector<engine::Ref<engine::Image>> imgFace;
  std::vector<std::vector<engine::Sprite>> listImage;

  void Setup(BottleStoreManager* owner, int position);
  // The face in the owned list; nullptr when the list no longer holds it.
  FaceData* Face() const;
  void OnClickMe() override;
  void Draw();
};

}  // namespace capshot
