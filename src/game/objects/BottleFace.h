#pragma once

namespace engine {
class GameObject;
}

namespace capshot {

class FaceAnimation;
class FaceController;
struct FaceData;

// The bottle's calls into its face, each skipped when the bottle has no face.
class BottleFace {
 public:
  static FaceController* ControllerOf(engine::GameObject* faceObject);
  // Shows the face and returns its animation.
  static FaceAnimation* Show(FaceController* face, const FaceData& data);
  // The sad look of a cracked bottle.
  static void SetLose(FaceAnimation* animation);
  // The mouth moves while a voice line plays.
  static void Talk(FaceController* face);
};

}  // namespace capshot
