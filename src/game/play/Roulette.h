#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/looks/ItemData.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace capshot {

class GameController;

// The unlock slot: each opening unlocks one random locked face or colour at once (saved before the
// reels turn), puts it on a random bottle, and plays a three-reel reveal that lands on it.
class Roulette : public engine::Component {
 public:
  static constexpr const char* RATE_OFFER = "RATE_OFFER";
  static constexpr int kBottleTypes = 13;  // bottle types 0..12 may get the new item

  // A face drawn on a reel: the face's parts on `image` and its children (the face's art folder, by
  // item id, in listFace).
  engine::Image* imgItem = nullptr;
  engine::Image* imgfake1 = nullptr;
  engine::Image* imgfake2 = nullptr;
  engine::Image* imgColor = nullptr;
  engine::Image* imgColor1 = nullptr;
  engine::Image* imgColor2 = nullptr;
  GameController* gameController = nullptr;
  std::vector<std::string> listFace;  // art folders of the faces ("faces/face_03"), by face item id
  std::vector<FaceData> _faceLocks;
  std::vector<ColorData> _colorLocks;
  engine::Text* lb_title = nullptr;
  int itemPos = -1;
  int itemID = -1;
  bool isFace = false;
  bool isHaptic = false;
  // The reel spin: shown once the reels stop on the picked item (authored; optional).
  engine::GameObject* btnClose = nullptr;
  // Leads to the store on the new item's page; shown with the close button when an item was unlocked
  // and there is a play screen to open the store over (authored; optional).
  engine::GameObject* btnStore = nullptr;
  static constexpr float kReelSeconds = 1.6f;
  static constexpr float kReelStep = 0.12f;

  void OnChangeImage();
  void OnChangeImage1();
  void OnChangeImage2();
  void OnImageBack();
  void SetItemIDForImage(engine::Image* image, engine::Image* imgColorSwatch, int pos = -1, bool face = true);
  void OnRestDefaultItem();
  void OnSoundEnd();
  void OnShowRate();

  // What the last opening unlocked (none: itemID -1).
  bool unlockedSomething() const { return itemID >= 0; }
  bool revealing() const { return revealing_; }

 protected:
  void OnEnable() override;

 private:
  void PickAndUnlock();
  bool UnlockColor();
  bool UnlockFace();
  engine::RandomStream& Draws();
  void DrawFace(engine::Image* image, const std::string& folder);
  static void SetSwatch(engine::Image* swatch, engine::Color c1, engine::Color c2);
  engine::Task Reveal();
  bool revealing_ = false;
};

}  // namespace capshot
