#include "game/play/HomeScreenManager.h"

#include <algorithm>

#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/InputRouter.h"
#include "game/audio/SoundManager.h"
#include "game/boot/BootLoaded.h"
#include "game/core/Logger.h"
#include "game/core/Utils.h"
#include "game/looks/CharacterDataController.h"
#include "game/looks/ThemeDataSaving.h"
#include "game/looks/ThemeManager.h"
#include "game/play/PopupController.h"
#include "game/progress/CurrencyCounter.h"
#include "game/progress/GameDataManager.h"
#include "game/services/TrackingManager.h"

namespace capshot {

namespace {

constexpr float kDecorHeights[HomeScreenManager::kDecorKinds] = {1.28f, 0.0f, 0.39f, 2.5f, 1.28f, -0.51f};

// A decor bottle is a picture: no physics, no touches, no drops.
void Freeze(engine::GameObject* bottle) {
  for (auto* body : bottle->GetComponentsInChildren<engine::Rigidbody2D>(true)) body->SetSimulated(false);
  for (auto* drops : bottle->GetComponentsInChildren<engine::ParticleSystem>(true)) drops->Stop(true);
}

// Draws the bottle at sorting order 0, its parts keeping their order around the body (the liquid's
// mask works on the parts' relative order).
void SortAtZero(engine::GameObject* bottle) {
  auto* body = bottle->GetComponent<engine::SpriteRenderer>();
  if (!body) return;
  const int shift = body->sortingOrder();
  for (auto* sprite : bottle->GetComponentsInChildren<engine::SpriteRenderer>(true))
    sprite->SetSortingOrder(sprite->sortingOrder() - shift);
}

// In play a bottle's liquid is a block cut by a rectangular mask, so it can slosh as the bottle tilts;
// over a soda's waisted glass that rectangle shows past the glass. A decor bottle stands still: it
// shows its liquid in the glass's own shape (the variant's liquid picture) instead.
void ShapeLiquid(engine::GameObject* bottle) {
  auto* body = bottle->GetComponent<engine::SpriteRenderer>();
  engine::GameObject* fill = bottle->FindDeep("LiquidFill");
  auto* fillSprite = fill ? fill->GetComponent<engine::SpriteRenderer>() : nullptr;
  if (!body || !fillSprite || !fillSprite->enabled() || !fill->activeInHierarchy()) return;
  const std::string bodyArt = body->sprite().name();  // "bottles/<variant>/body"
  const std::string suffix = "body";
  if (bodyArt.size() <= suffix.size() ||
      bodyArt.compare(bodyArt.size() - suffix.size(), suffix.size(), suffix))
    return;
  const std::string liquidArt = bodyArt.substr(0, bodyArt.size() - suffix.size()) + "liquid";
  // With the intact look, so it goes when the glass breaks; drawn where the body is.
  engine::GameObject* intact = bottle->FindDeep("Intact");
  engine::GameObject* shape = bottle->scene().CreateObject("LiquidShape", intact ? intact : bottle);
  shape->transform().SetPosition(bottle->transform().position());
  auto* sprite = shape->AddComponent<engine::SpriteRenderer>();
  sprite->SetSprite(engine::Sprite::Art(liquidArt));
  sprite->SetSize(body->size());
  sprite->SetSortingOrder(fillSprite->sortingOrder());
  // The picture is drawn in a light grey (#d4d4e0) to be tinted: undo that, so the colour is the fill's.
  const engine::Color c = fillSprite->color();
  sprite->SetColor({std::min(1.0f, c.r * 255 / 212), std::min(1.0f, c.g * 255 / 212),
                    std::min(1.0f, c.b * 255 / 224), c.a});
  fillSprite->SetEnabled(false);
  if (engine::GameObject* band = bottle->FindDeep("Band"))
    if (auto* bandSprite = band->GetComponent<engine::SpriteRenderer>()) bandSprite->SetEnabled(false);
}

}  // namespace

void HomeScreenManager::Start() {
  if (auto* input = world().GetSystem<engine::InputRouter>()) {
    input->BackKeyPressed().AddListener(
        [this] {
          if (isActiveAndEnabled() && booted_) OnBackKey();
        },
        life());
  }
  startTask_ = StartTask(HomeStart());
}

engine::Task HomeScreenManager::HomeStart() {
  for (engine::GameObject* o : {UICanvas, settingGroup, objExit, _objHome})
    if (o) o->SetActive(false);
  // The runners fix the frame rate at 60 already.
  co_await engine::EndOfFrame();
  if (_transformHomeObject) Utils::RemoveAllChildren(&_transformHomeObject->transform());
  co_await engine::Until([] { return IsBootLoaded(); });
  booted_ = true;
  if (UICanvas) UICanvas->SetActive(true);
  GameDataManager* progress = GameDataManager::Instance();
  PlaceDecor(progress ? progress->CurrentChapter() : 0);
  if (ThemeManager* theme = ThemeManager::Instance()) theme->LoadSavingTheme();
  CharacterDataController* looks = CharacterDataController::Instance();
  if (_standObj && looks && looks->loadingComplete)
    if (ThemeDataSaving* current = looks->GetCurrentTheme()) _standObj->SetColor(current->GetColor());
  if (SoundManager* sound = SoundManager::Instance()) sound->OnPlayBackgroundMusic();
  if (starsAmount) starsAmount->UpdateStar();
  OnShowHomeObject();
}

const std::vector<engine::Template>& HomeScreenManager::DecorList(int kind) const {
  static const std::vector<engine::Template> none;
  switch (kind) {
    case 0:
      return _listSoda;
    case 1:
      return _listMilk;
    case 2:
      return _listCan;
    case 3:
      return _listWine;
    case 4:
      return _listEnergy;
    case 5:
      return _listSpray;
    default:
      return none;
  }
}

engine::GameObject* HomeScreenManager::PlaceBottle(int kind, float x, float y) {
  const std::vector<engine::Template>& list = DecorList(kind);
  if (list.empty() || !_transformHomeObject) return nullptr;
  // The last template of each list is left out (the only one is taken when the list holds one).
  const int count = static_cast<int>(list.size());
  const int pick = count == 1 ? 0 : world().random().Stream("home_decor").RangeInt(0, count - 2);
  const engine::Template& tmpl = list[static_cast<std::size_t>(pick)];
  if (!tmpl) return nullptr;
  engine::GameObject* bottle = tmpl.build(world().scene(), _transformHomeObject);
  if (!bottle) return nullptr;
  bottle->transform().SetPosition({x, y, 0});
  Freeze(bottle);
  ShapeLiquid(bottle);
  StandOnStand(bottle);
  return bottle;
}

void HomeScreenManager::StandOnStand(engine::GameObject* bottle) const {
  // The heights of the kinds table place each kind's picture; ours differ in size, so each bottle is
  // moved up or down until its body stands on the stand.
  auto* body = bottle->GetComponent<engine::SpriteRenderer>();
  if (!body || !_standObj) return;
  const engine::Rect stand = _standObj->bounds();
  const float lift = stand.y + stand.height * kStandTop - body->bounds().y;
  engine::Vec3 at = bottle->transform().position();
  at.y += lift;
  bottle->transform().SetPosition(at);
}

void HomeScreenManager::PlaceDecor(int chapter) {
  if (!_transformHomeObject) return;
  Utils::RemoveAllChildren(&_transformHomeObject->transform());
  if (chapter <= 0) {
    if (engine::GameObject* soda = PlaceBottle(0, 0, 2.1f)) SortAtZero(soda);
    lastID = 0;
    return;
  }
  engine::RandomStream& random = world().random().Stream("home_decor");
  const int left = random.RangeInt(0, chapter);
  int right = left;
  while (right == left) right = random.RangeInt(0, chapter);
  lastID = left;
  if (left < kDecorKinds) PlaceBottle(left, -2, kDecorHeights[left]);
  if (right < kDecorKinds) PlaceBottle(right, 2, kDecorHeights[right]);
}

void HomeScreenManager::OnShowHomeObject() {
  if (_objHome && !(settingGroup && settingGroup->activeSelf())) _objHome->SetActive(true);
}

void HomeScreenManager::OnClickSettingButton() {
  SoundManager::PlayClick();
  if (!settingGroup) return;
  settingGroup->SetActive(!settingGroup->activeSelf());
  if (_objHome) _objHome->SetActive(!settingGroup->activeSelf());
}

void HomeScreenManager::OnOffExitPopUp() {
  if (objExit) objExit->SetActive(false);
}

void HomeScreenManager::OnExit() {
  TrackingManager::Send("HOME_EXITBUTTON_CLICK");
  world().SendQuit();
}

void HomeScreenManager::OnClickPlayButton() {
  Logger::Info("Click Play Button");
  SoundManager::PlayClick();
  TrackingManager::Send("HOME_PLAYBUTTON_CLICK");
}

void HomeScreenManager::OnClickChapters() { SoundManager::PlayClick(); }
void HomeScreenManager::OnClickFaceShop() { SoundManager::PlayClick(); }
void HomeScreenManager::OnClickStore() { SoundManager::PlayClick(); }

void HomeScreenManager::OnBackKey() {
  SoundManager::PlayClick();
  // The topmost thing closes first: a message popup over the home screen.
  if (PopupController* popup = PopupController::Instance(); popup && popup->IsShown()) {
    popup->Hide();
  } else if (settingGroup && settingGroup->activeSelf()) {
    settingGroup->SetActive(false);
    if (_objHome) _objHome->SetActive(true);
  } else if (objExit) {
    objExit->SetActive(!objExit->activeSelf());
  }
}

}  // namespace capshot
