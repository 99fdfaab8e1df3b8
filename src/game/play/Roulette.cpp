/*
 * Unlocks one locked face or colour each time the component is enabled, then plays reels that end
 * on it. PickAndUnlock chooses, applies and saves the prize before Reveal starts, so cutting the
 * animation short loses nothing. The two share isFace, itemID, itemPos and the lists of locked
 * items; OnImageBack reads them at the end of the spin, so they have to stay untouched while the
 * reels turn.
 */
#include "game/play/Roulette.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/HapticFeedback.h"
#include "game/audio/SoundManager.h"
#include "game/boot/BootLoaded.h"
#include "game/core/OfflineData.h"
#include "game/i18n/Localization.h"
#include "game/looks/CharacterDataController.h"
#include "game/play/GameController.h"
#include "game/progress/Constant.h"

namespace capshot {

namespace {
constexpr const char* kUnlockedColor = "UI_UNLOCKED_COLOR";
constexpr const char* kUnlockedFace = "UI_COMPLETED";

void PlaySfx(SoundManager::Player SoundManager::*which) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySfx(sound->*which);
}
}  // namespace

// The prize, the bottle and the reel pictures all draw from this one stream, so adding or removing
// a draw shifts the results of those after it.
engine::RandomStream& Roulette::Draws() { return world().random().Stream("slot"); }

void Roulette::OnEnable() {
  if (!IsBootLoaded()) return;
  CharacterDataController* looks = CharacterDataController::Instance();
  // PickAndUnlock uses the controller without a null check of its own and relies on this one.
  if (!looks || !looks->characterData) return;
  PickAndUnlock();
  StartTask(Reveal());
}

engine::Task Roulette::Reveal() {
  // The slot's reels: they change every step while they turn, then the first stops on the prize. The
  // unlock is saved already; this only shows it.
  revealing_ = true;
  if (btnClose) btnClose->SetActive(false);
  if (btnStore) btnStore->SetActive(false);
  // With 1.6 s and steps of 0.12 s, t runs from 0 to 1.56, which makes 14 picture changes over
  // about 1.68 s.
  for (float t = 0; t < kReelSeconds; t += kReelStep) {
    co_await engine::Seconds(kReelStep);
    OnChangeImage();
    OnChangeImage1();
    OnChangeImage2();
  }
  // Only the first reel is set to the prize; the other two keep the last random picture they drew.
  OnImageBack();
  OnSoundEnd();
  if (btnClose) btnClose->SetActive(true);
  if (btnStore) btnStore->SetActive(unlockedSomething() && gameController);
  revealing_ = false;
}

void Roulette::PickAndUnlock() {
  CharacterDataController* looks = CharacterDataController::Instance();
  // Each opening starts from nothing picked: an opening with nothing locked unlocks nothing, and never
  // shows (or hands a bottle) the item of the opening before.
  itemPos = -1;
  itemID = -1;
  _faceLocks.clear();
  _colorLocks.clear();
  // The lists hold copies of the locked items, so a change to the real item has to be made through
  // the controller as well.
  for (const FaceData& f : looks->GetFaces())
    if (!f.unlock) _faceLocks.push_back(f);
  for (const ColorData& c : looks->GetColors())
    if (!c.unlock) _colorLocks.push_back(c);

  // Both bounds are included, so a face needs one value out of three, and a face is not chosen
  // straight after another face. The two lines below override the choice when its list is empty
  // and the other is not, so a remaining locked item is always found.
  const int r = Draws().RangeInt(0, 2);
  isFace = r == 1 && !Constant::isLastUnlockIsFace;
  if (!isFace && _colorLocks.empty() && !_faceLocks.empty()) isFace = true;
  if (isFace && _faceLocks.empty() && !_colorLocks.empty()) isFace = false;

  bool picked = false;
  {
    // The unlock, the bottle that wears it and the save land together.
    OfflineData::Batch save;
    picked = isFace ? UnlockFace() : UnlockColor();
    if (lb_title) lb_title->SetText(Localization::GetTextWithID(isFace ? kUnlockedFace : kUnlockedColor));
    Constant::isLastUnlockIsFace = isFace;
    Constant::lastUnlockItem = itemID;
    if (picked) {
      const int bottle = Draws().RangeInt(0, kBottleTypes - 1);
      if (isFace)
        looks->SetFaceForBottleID(_faceLocks[static_cast<size_t>(itemPos)], bottle);
      else
        looks->SetColorForBottleID(_colorLocks[static_cast<size_t>(itemPos)], bottle);
    }
    looks->SaveData();
  }
  OnChangeImage();
  OnChangeImage1();
  OnChangeImage2();
  PlaySfx(&SoundManager::gachaclick);
  PlaySfx(&SoundManager::gachaopen);
  // Set after the first pictures are drawn, so on the first opening those three make no haptic or
  // sound of their own, while each reel step in Reveal does.
  isHaptic = true;
}

// itemPos is the index in the locked list and itemID the item's own id. If the third locked colour
// has id 7, itemPos is 2 and itemID is 7. Returns false with both still -1 when no colour is
// locked.
bool Roulette::UnlockColor() {
  if (_colorLocks.empty()) return false;
  itemPos = Draws().RangeInt(0, static_cast<int>(_colorLocks.size()) - 1);
  itemID = _colorLocks[static_cast<size_t>(itemPos)].itemID;
  for (ColorData& c : CharacterDataController::Instance()->GetColors())
    if (c.itemID == itemID) c.unlock = c.isUse = true;
  // The copy is marked too, because PickAndUnlock hands this copy to SetColorForBottleID. It stays
  // in the list, since OnImageBack still looks it up by itemPos.
  _colorLocks[static_cast<size_t>(itemPos)].unlock = _colorLocks[static_cast<size_t>(itemPos)].isUse = true;
  return true;
}

bool Roulette::UnlockFace() {
  if (_faceLocks.empty()) return false;
  itemPos = Draws().RangeInt(0, static_cast<int>(_faceLocks.size()) - 1);
  itemID = _faceLocks[static_cast<size_t>(itemPos)].itemID;
  for (FaceData& f : CharacterDataController::Instance()->GetFaces())
    if (f.itemID == itemID) f.unlock = f.isUse = true;
  _faceLocks[static_cast<size_t>(itemPos)].unlock = _faceLocks[static_cast<size_t>(itemPos)].isUse = true;
  return true;
}

void Roulette::SetSwatch(engine::Image* swatch, engine::Color c1, engine::Color c2) {
  if (!swatch) return;
  engine::Material& m = swatch->material();
  m.SetColor(engine::Material::kGradientBottom, c1);
  m.SetColor(engine::Material::kGradientTop, c2);
}

// The image itself carries the open eye; the iris and mouth go on children found by the names Iris
// and Mouth, and other children are left alone. The image must not be null.
void Roulette::DrawFace(engine::Image* image, const std::string& folder) {
  image->SetSprite(engine::Sprite::Art(folder + "/eye_open"));
  for (engine::GameObject* part : image->gameObject().children()) {
    auto* partImage = part->GetComponent<engine::Image>();
    if (!partImage) continue;
    if (part->name() == "Iris") partImage->SetSprite(engine::Sprite::Art(folder + "/iris"));
    if (part->name() == "Mouth") partImage->SetSprite(engine::Sprite::Art(folder + "/mouth_happy"));
  }
}

// The meaning of pos depends on face: an index in listFace, which goes by item id, or an index in
// _colorLocks. A negative pos asks for a random entry, and one past the end falls back to entry 0.
void Roulette::SetItemIDForImage(engine::Image* image, engine::Image* swatch, int pos, bool face) {
  if (face) {
    if (image) image->gameObject().SetActive(true);
    if (listFace.empty()) {
      OnRestDefaultItem();
      return;
    }
    if (pos < 0) pos = Draws().RangeInt(0, static_cast<int>(listFace.size()) - 1);
    if (pos >= static_cast<int>(listFace.size())) pos = 0;
    if (image) DrawFace(image, listFace[static_cast<size_t>(pos)]);
    // A white gradient clears the colour left on the swatch by an earlier step.
    SetSwatch(swatch, engine::Color::White(), engine::Color::White());
    return;
  }
  if (image) image->gameObject().SetActive(false);
  if (_colorLocks.empty()) {
    OnRestDefaultItem();
    return;
  }
  if (pos < 0) pos = Draws().RangeInt(0, static_cast<int>(_colorLocks.size()) - 1);
  if (pos >= static_cast<int>(_colorLocks.size())) pos = 0;
  ColorData& c = _colorLocks[static_cast<size_t>(pos)];
  SetSwatch(swatch, c.GetColor(), c.GetColor1());
}

void Roulette::OnChangeImage() {
  SetItemIDForImage(imgItem, imgColor, -1, Draws().RangeInt(0, 1) == 1);
  if (isHaptic) {
    HapticFeedback::Generate(UIFeedbackType::ImpactMedium);
    PlaySfx(&SoundManager::gachaopen);
  }
}

void Roulette::OnChangeImage1() {
  // This reel shows colours only, while the other two choose between face and colour on each step.
  SetItemIDForImage(imgfake1, imgColor1, -1, false);
  if (isHaptic) {
    HapticFeedback::Generate(UIFeedbackType::ImpactMedium);
    PlaySfx(&SoundManager::gachaopen);
  }
}

void Roulette::OnChangeImage2() {
  SetItemIDForImage(imgfake2, imgColor2, -1, Draws().RangeInt(0, 1) == 1);
  if (isHaptic) {
    HapticFeedback::Generate(UIFeedbackType::ImpactMedium);
    PlaySfx(&SoundManager::gachaopen);
  }
}

void Roulette::OnImageBack() {
  // A face is looked up by id and a colour by its place in the locked list; swapping the two would
  // stop the reel on an item that was not unlocked.
  if (isFace)
    SetItemIDForImage(imgItem, imgColor, itemID, true);
  else
    SetItemIDForImage(imgItem, imgColor, itemPos, false);
}

void Roulette::OnRestDefaultItem() { SetSwatch(imgColor, engine::Color::White(), engine::Color::White()); }

void Roulette::OnSoundEnd() { PlaySfx(&SoundManager::gachaend); }

void Roulette::OnShowRate() {
  if (OfflineData::GetBool(RATE_OFFER)) return;
  // The flag is stored before the offer is passed on, so later calls return at the check above.
  OfflineData::SetBool(RATE_OFFER, true);
  if (gameController) gameController->OnShowRate();
}

}  // namespace capshot
