/*
 * Runs the screen where the player pages through bottles, dresses them and picks a theme. Nothing
 * is built until a start-up task has seen the item data loaded; an opening request made earlier is
 * kept and replayed then. A new face or colour follows one path: it is written to the bottle's
 * record, the preview is dressed again from that record, and the tiles are thrown away and
 * rebuilt. The tab state decides which list a rebuild makes, so it has to be set first. Tiles are
 * set up with a pointer to this manager, which hands purchase reports on to the screen's
 * callbacks.
 */
#include "game/play/BottleStoreManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/InputRouter.h"
#include "game/audio/SoundManager.h"
#include "game/core/Logger.h"
#include "game/events/GameChannels.h"
#include "game/i18n/Localization.h"
#include "game/looks/CharacterDataController.h"
#include "game/looks/StoreOrder.h"
#include "game/looks/ThemeManager.h"
#include "game/objects/ForceController.h"
#include "game/play/ColorItem.h"
#include "game/play/FaceItem.h"
#include "game/play/ThemeItem.h"
#include "game/play/TierItemController.h"
#include "game/progress/Constant.h"
#include "game/progress/CurrencyCounter.h"
#include "game/ui/ButtonTap.h"

namespace capshot {

namespace {

SoundManager* Sound() { return SoundManager::Instance(); }

void Click() {
  if (SoundManager* s = Sound()) s->OnClick();
}

// The child list is copied first, so destroying a child cannot disturb the loop. Children already
// destroyed may still be listed, hence the alive check.
void RemoveChildren(engine::GameObject* parent) {
  if (!parent) return;
  const std::vector<engine::GameObject*> children = parent->children();
  for (engine::GameObject* child : children)
    if (child->IsAlive()) child->scene().Destroy(child);
}

// Keeps the preview bottle in the look of its record: the bottle's own controller dresses it from its
// level variant when it starts and on every enable, which is not the record the store shows.
class StorePreviewLook : public engine::Component {
 public:
  int bottleId = 0;
  bool black = false;
  // Order matters: the bottle is dressed from its record first and the black look goes on last,
  // since dressing afterwards would be applied over the black. Does nothing until both the
  // character data and the bottle's controller exist.
  void Apply() {
    CharacterDataController* looks = CharacterDataController::Instance();
    ForceController* controller = GetComponent<ForceController>();
    if (!looks || !controller) return;
    controller->RemovePhysic();
    controller->UpdateFaceAndColor(&looks->GetBottleById(bottleId));
    if (black) controller->UpdateBlackColor();
  }

 protected:
  void Start() override { Apply(); }
  void OnEnable() override { Apply(); }
};

// The display bottles differ in height; each stands with the middle of its drawing on its place, so
// the preview frames every one alike.
void CentreOnPlace(engine::GameObject& bottle, engine::GameObject& place) {
  // The edges widen over the drawn sprites, and `any` keeps the starting zeros out of the result:
  // sprites spanning 2 to 3 and 3 to 5 give 2 to 5, not 0 to 5.
  bool any = false;
  float low = 0, high = 0;
  for (auto* sprite : bottle.GetComponentsInChildren<engine::SpriteRenderer>()) {
    const engine::Rect r = sprite->bounds();
    // A sprite without height would still stretch the range to wherever it lies.
    if (r.height <= 0) continue;
    low = any ? std::min(low, r.y) : r.y;
    high = any ? std::max(high, r.y + r.height) : r.y + r.height;
    any = true;
  }
  // With nothing drawn there is no middle to align, so the height set by the caller stands.
  if (!any) return;
  // Edges 2 and 5 have their middle at 3.5; with the place at 1 the shift is -2.5. It is measured
  // against a world position but added to the local one, so it fits exactly only when the parents
  // neither scale nor rotate.
  const float shift = place.transform().position().y - (low + high) / 2;
  const engine::Vec3 at = bottle.transform().localPosition();
  bottle.transform().SetLocalPosition({at.x, at.y + shift, at.z});
}

bool ItemDataReady() {
  CharacterDataController* looks = CharacterDataController::Instance();
  return looks && looks->characterData && looks->loadingComplete;
}

}  // namespace

// ---- the displayed bottle ----

void BottleStoreManager::SetBottleID(int v) {
  // Turning wraps at both ends: -1 becomes 12 and 13 becomes 0. An index without a bottle template
  // is refused and the current bottle stays.
  if (v < 0) v = kShownBottles - 1;
  if (v >= kShownBottles) v = 0;
  if (static_cast<size_t>(v) < _listBottle.size() && _listBottle[static_cast<size_t>(v)])
    _currentBottleId = v;
  // Cleared before ShowBottle copies it into the preview, so a bottle reached with the arrows is
  // not drawn black.
  isLock = false;
}

// Hands out the record itself, not a copy. Precondition: the character data controller exists, as
// it is used here without a check.
BottleSaveData& BottleStoreManager::GetBottleSaveData() {
  return CharacterDataController::Instance()->GetBottleById(_currentBottleId);
}

// Starting heights only: bottle 5 gets -2.0, for example, but the centring in ShowBottle then
// replaces the value for any bottle that has drawn sprites.
float BottleStoreManager::PosYofBottle(int position) {
  if (position <= 2) return -1.2f;
  if (position <= 4) return -2.45f;
  if (position <= 6) return -2.0f;
  if (position <= 9) return 0.0f;
  return -2.45f;
}

void BottleStoreManager::OnBack() {
  if (SoundManager* s = Sound()) s->OnSwap();
  SetBottleID(_currentBottleId - 1);
  ShowBottle();
}

void BottleStoreManager::OnForward() {
  if (SoundManager* s = Sound()) s->OnSwap();
  SetBottleID(_currentBottleId + 1);
  ShowBottle();
}

// The old preview goes before the new one is made, so two bottles do not share the place. Without
// a place or a template the store carries on with no preview, and the list is still rebuilt.
void BottleStoreManager::ShowBottle() {
  engine::GameObject* place = _transformBottle.get();
  RemoveChildren(place);
  _currentBottle = nullptr;
  if (place && static_cast<size_t>(_currentBottleId) < _listBottle.size()) {
    engine::GameObject* bottle =
        world().Instantiate(_listBottle[static_cast<size_t>(_currentBottleId)], place);
    if (bottle) {
      bottle->transform().SetLocalPosition({0, PosYofBottle(), 0});
      CentreOnPlace(*bottle, *place);
      auto* look = bottle->AddComponent<StorePreviewLook>();
      look->bottleId = _currentBottleId;
      look->black = isLock;
      // Applied by hand because the fields are filled in after AddComponent; dressing that
      // happened during that call would have used record 0.
      look->Apply();
      _currentBottle = bottle->GetComponent<ForceController>();
    }
  }
  RebuildList();
}

// ---- opening and tabs ----

void BottleStoreManager::Start() {
  // The store takes the back key while it shows: nothing under it (the play screen's pause, the home
  // screen's exit) hears the press.
  if (auto* input = world().GetSystem<engine::InputRouter>())
    input->AddBackKeyTaker(
        [this] {
          // Returning false while hidden leaves the key to the others. Once shown, the press is
          // taken even before the screen is ready, when it does nothing.
          if (!gameObject().activeInHierarchy()) return false;
          if (ready_ && onBackKey) onBackKey();
          return true;
        },
        life());
  StartTask(StartScreen());
}

void BottleStoreManager::OnEnable() {
  if (_previewRoot) _previewRoot->SetActive(true);
}

void BottleStoreManager::OnDisable() {
  if (_previewRoot) _previewRoot->SetActive(false);
}

// The buttons are bound only after the data is there, so a tap cannot reach the lists early. Open
// may have been called already, leaving its tab and flag in the members; the last line replays
// them, or opens the face tab from the defaults.
engine::Task BottleStoreManager::StartScreen() {
  co_await engine::EndOfFrame();
  co_await engine::Until([] { return ItemDataReady(); });
  auto bind = [this](const engine::Ref<engine::Button>& button, void (BottleStoreManager::*call)()) {
    if (engine::Button* b = button.get()) b->onClick().AddListener([this, call] { (this->*call)(); }, life());
  };
  bind(btnBack, &BottleStoreManager::OnBack);
  bind(btnForward, &BottleStoreManager::OnForward);
  bind(btnColors, &BottleStoreManager::OnColor);
  bind(btnFaces, &BottleStoreManager::OnFace);
  bind(btnThemes, &BottleStoreManager::OnTheme);
  bind(btnStore, &BottleStoreManager::OnStore);
  ready_ = true;
  Open(openTab_, spendLastUnlock_);
}

void BottleStoreManager::Open(TabPos tab, bool spendLastUnlock) {
  openTab_ = tab;
  spendLastUnlock_ = spendLastUnlock;
  _currentBottleId = 0;
  isLock = false;
  if (!ready_) return;
  // ShowBottle rebuilds the list of the current tab, and on the shop tab that builds nothing, so
  // the tab goes back to the faces first. Any other requested tab is opened on top afterwards.
  _tabPos = TabPos::Face;
  ShowBottle();
  RefreshGems();
  ApplyTheme();
  if (tab != TabPos::Face) OpenTab(tab);
  // Has to stay after the lists are built, since clearing the id earlier would lose the new mark.
  // The exchange lowers the flag, so it counts for one opening.
  if (std::exchange(spendLastUnlock_, false)) Constant::lastUnlockItem = -1;
}

// Switches even if the tab is already current; the button handlers check that. RebuildList reads
// `_tabPos`, so it is set here first, while ThemeList and OpenShop set it themselves.
void BottleStoreManager::OpenTab(TabPos tab) {
  switch (tab) {
    case TabPos::Face:
    case TabPos::Color:
      _tabPos = tab;
      RebuildList();
      break;
    case TabPos::Theme:
      ThemeList();
      break;
    case TabPos::Store:
      OpenShop();
      break;
  }
}

void BottleStoreManager::OnFace() {
  if (_tabPos == TabPos::Face) return;
  Click();
  OpenTab(TabPos::Face);
}

void BottleStoreManager::OnColor() {
  if (_tabPos == TabPos::Color) return;
  Click();
  OpenTab(TabPos::Color);
}

void BottleStoreManager::OnTheme() {
  if (_tabPos == TabPos::Theme) return;
  Click();
  OpenTab(TabPos::Theme);
}

void BottleStoreManager::OnStore() {
  Click();
  // The click sounds even when the shop is already open; only the switch is skipped.
  if (_tabPos != TabPos::Store) OpenShop();
}

void BottleStoreManager::OnHome() {
  if (SoundManager* s = Sound()) s->OnBack();
}

void BottleStoreManager::PopupCloseEvent(bool isOpenShop) {
  if (isOpenShop && _tabPos != TabPos::Store) OpenShop();
}

// With `_tabPos` on Store, RebuildList returns at once, so turning the bottles does not bring the
// tiles back over the shop.
void BottleStoreManager::OpenShop() {
  ClearLists();
  _tabPos = TabPos::Store;
  if (_objFaceStore) _objFaceStore->SetActive(false);
  if (_objThemeStore) _objThemeStore->SetActive(false);
  if (_objStore) _objStore->SetActive(true);
  MarkTabs();
}

void BottleStoreManager::MarkTabs() {
  // The array must follow the values of TabPos (Face 0, Color 1, Theme 2, Store 3), because the
  // index is compared with the current tab.
  const engine::Ref<engine::Button>* tabs[] = {&btnFaces, &btnColors, &btnThemes, &btnStore};
  for (int i = 0; i < 4; ++i)
    if (engine::Button* b = tabs[i]->get())
      if (auto* tap = b->gameObject().GetComponent<ButtonTap>())
        tap->ActiveMe(i == static_cast<int>(_tabPos));
}

// ---- the lists ----

void BottleStoreManager::ClearLists() {
  for (const engine::Ref<TierItemController>& tier : listTierItem)
    if (TierItemController* t = tier.get()) {
      // The tier is cleared along with its tiles because RebuildList takes its row count from the
      // tier's `line`.
      RemoveChildren(t->ftContent.get());
      t->Clear();
    }
  RemoveChildren(_transformThemeContent.get());
  shownOrder_.clear();
  // Refreshing here means that each rebuild after a purchase also brings the gem counter up to
  // date.
  RefreshGems();
}

void BottleStoreManager::RebuildList() {
  if (_tabPos == TabPos::Store) return;
  // The bottle arrows stay on the theme tab; its list stays too.
  if (_tabPos == TabPos::Theme) {
    ThemeList();
    return;
  }
  CharacterDataController* looks = CharacterDataController::Instance();
  if (!looks || !looks->characterData) return;
  ClearLists();
  if (_objFaceStore) _objFaceStore->SetActive(true);
  if (_objStore) _objStore->SetActive(false);
  if (_objThemeStore) _objThemeStore->SetActive(false);
  MarkTabs();

  const bool faces = _tabPos == TabPos::Face;
  // Holds positions in the owned lists, in display order. Setup receives that position, not the
  // tile's place on the screen.
  shownOrder_ = faces ? StoreOrder::Faces(looks->GetFaces()) : StoreOrder::Colors(looks->GetColors());
  TierItemController* tier = listTierItem.empty() ? nullptr : listTierItem.front().get();
  // Both title ids are needed, 0 for faces and 1 for colours; with fewer the title is left alone.
  if (tier && tierTitleIds.size() > 1)
    tier->SetTitle(Localization::GetTextWithID(tierTitleIds[faces ? 0 : 1]));
  // Picks the row to scroll to. A new item wins over one marked `onMe`, whichever comes first;
  // among several new ones the last counts, among `onMe` ones the first. -1 means neither was
  // found.
  targetRow_ = -1;
  bool targetSet = false;
  const engine::Template& tmpl = faces ? _faceTemplate : _colorTemplate;
  for (int position : shownOrder_) {
    engine::GameObject* tile = world().Instantiate(
        tmpl, tier && tier->ftContent ? tier->ftContent.get() : _transformFaceContent.get());
    if (!tile) continue;
    StoreTile* item = nullptr;
    if (faces) {
      if (auto* f = tile->GetComponent<FaceItem>()) {
        f->Setup(this, position);
        item = f;
      }
    } else if (auto* c = tile->GetComponent<ColorItem>()) {
      c->Setup(this, position);
      item = c;
    }
    tile->SetActive(true);
    if (tier) tier->AddTile(tile);
    if (!item || !tier) continue;
    if (item->isNew) {
      targetRow_ = tier->line;
      targetSet = true;
    } else if (!targetSet && item->onMe) {
      targetRow_ = tier->line;
      targetSet = true;
    }
  }
  const int n = tier ? tier->line : 0;
  if (_scrollFaceContent && tier)
    _scrollFaceContent->SetSizeDelta({_scrollFaceContent->sizeDelta().x, tier->Height() + 40});
  // The target is moved back by one, and one near the end goes fully to the bottom. With 8 rows,
  // row 4 gives c = 3 and 1 - 3/8 = 0.625; row 7 gives c = 6, which is raised to 8 and gives 0. No
  // target gives c = 0 and the top, 1, except with one or two rows, where c is raised to n.
  int c = std::max(0, targetRow_ - 1);
  if (c >= n - 2) c = n;
  ScrollTo(n > 0 ? 1.0f - static_cast<float>(c) / static_cast<float>(n) : 1.0f);
}

// `shownOrder_` stays empty here: themes appear in the owned list's own order, and that position
// is what Setup receives.
void BottleStoreManager::ThemeList() {
  CharacterDataController* looks = CharacterDataController::Instance();
  if (!looks || !looks->characterData) return;
  ClearLists();
  _tabPos = TabPos::Theme;
  MarkTabs();
  if (_objFaceStore) _objFaceStore->SetActive(false);
  if (_objStore) _objStore->SetActive(false);
  if (_objThemeStore) _objThemeStore->SetActive(true);
  float running = 0;
  const std::vector<ThemeDataSaving>& themes = looks->GetThemes();
  for (size_t i = 0; i < themes.size(); ++i) {
    engine::GameObject* tile = world().Instantiate(_themeTemplate, _transformThemeContent.get());
    if (!tile) continue;
    tile->transform().SetLocalScale({1, 1, 1});
    if (auto* theme = tile->GetComponent<ThemeItem>()) theme->Setup(this, static_cast<int>(i));
    tile->SetActive(true);
    if (gridThemeLayout) running += gridThemeLayout->cellSize().y + gridThemeLayout->spacing().y;
  }
  if (_scrollThemeContent && gridThemeLayout) {
    const int columns = std::max(1, gridThemeLayout->constraintCount());
    // Whole rows make room for a partly filled last one. Seven themes in 2 columns at 220 per row
    // sum to 1540 / 2 = 770, but 4 rows need 880, so the content becomes 880 + 80 = 960 high.
    const float rows = std::ceil(static_cast<float>(themes.size()) / static_cast<float>(columns));
    const float height = std::max(running / static_cast<float>(columns),
                                  rows * (gridThemeLayout->cellSize().y + gridThemeLayout->spacing().y));
    _scrollThemeContent->SetSizeDelta({_scrollThemeContent->sizeDelta().x, height + 80});
  }
}

// ---- scrolling ----

void BottleStoreManager::ScrollTo(float target) {
  // The aim is kept even if the store is hidden and no scroll starts. A scroll still running is
  // stopped below, as two would pull the list towards different rows.
  scrollTarget_ = target;
  engine::ScrollRect* scroll = scrollRect.get();
  if (!scroll || !gameObject().activeInHierarchy()) return;
  if (scrollTask_ && IsTaskRunning(scrollTask_)) StopTask(scrollTask_);
  scrollTask_ = StartTask(ScrollTask(target));
}

engine::Task BottleStoreManager::ScrollTask(float target) {
  // Lets this frame's rebuild finish before the position is read.
  co_await engine::EndOfFrame();
  engine::ScrollRect* scroll = scrollRect.get();
  if (!scroll) co_return;
  scroll->StopMovement();
  // The reference is tested on each pass, since the scroll view can be destroyed while the task
  // waits for the next frame.
  while (scrollRect) {
    scroll = scrollRect.get();
    // The player's own drag wins over the list's scroll to its row.
    if (scroll->dragging()) break;
    const float now = scroll->verticalNormalizedPosition();
    if (now == target) break;
    // The speed is in full scroll ranges per second: at 60 frames a second and speed 5 a step is
    // about 0.083, so end to end takes about 0.2 s. Unscaled time keeps the list moving while game
    // time is slowed or stopped. The clamp below lands exactly on the target, which is why == can
    // end the loop.
    const float step = world().time().unscaledDeltaTime * scrollSpeed;
    const float next = now < target ? std::min(target, now + step) : std::max(target, now - step);
    scroll->SetVerticalNormalizedPosition(next);
    if (next == target) break;
    co_await engine::NextFrame();
  }
}

// ---- looks ----

void BottleStoreManager::SetFace(const FaceData& face) {
  CharacterDataController* looks = CharacterDataController::Instance();
  if (!looks) return;
  // The record is written first because Apply dresses the preview from it; the other order would
  // show the old face.
  looks->SetFaceForBottleID(face, _currentBottleId);
  if (ForceController* bottle = _currentBottle.get()) {
    if (auto* look = bottle->GetComponent<StorePreviewLook>()) look->Apply();
  }
  RebuildList();
  RaiseGemChange();
}

void BottleStoreManager::SetColor(const ColorData& color) {
  CharacterDataController* looks = CharacterDataController::Instance();
  if (!looks) return;
  // Same order as in SetFace: record, preview, tiles, then the gem event.
  looks->SetColorForBottleID(color, _currentBottleId);
  if (ForceController* bottle = _currentBottle.get()) {
    if (auto* look = bottle->GetComponent<StorePreviewLook>()) look->Apply();
  }
  RebuildList();
  RaiseGemChange();
  Logger::Error("Update gem");
}

void BottleStoreManager::UseTheme(int position) {
  CharacterDataController* looks = CharacterDataController::Instance();
  if (!looks) return;
  // The position in the owned list serves as the theme id. It is recorded and saved before the
  // redraw, because neither ThemeList nor ApplyTheme is told which theme was picked.
  looks->SetCurrentThemeID(position);
  looks->SaveData();
  ThemeList();
  ApplyTheme();
}

void BottleStoreManager::ApplyTheme() {
  if (ThemeManager* themes = ThemeManager::Instance()) themes->LoadSavingTheme();
}

void BottleStoreManager::RefreshGems() {
  if (_gemObj) _gemObj->UpdateGem();
}

void BottleStoreManager::RaiseGemChange() {
  (GemChangeEvent ? *GemChangeEvent : GameChannels::Instance().GemChangeEvent).Raise();
}

void BottleStoreManager::OnPurchased(TabPos tab, int itemID) {
  if (onPurchased) onPurchased(tab, itemID);
}

void BottleStoreManager::OnNotEnoughGems() {
  if (onNotEnoughGems) onNotEnoughGems();
}

// ---- what is shown ----

std::vector<FaceItem*> BottleStoreManager::FaceTiles() const {
  // Read from the live children instead of a kept list. Faces and colours share the same
  // containers, so the component tells them apart, and the result is empty while another tab
  // shows.
  std::vector<FaceItem*> out;
  for (const auto& tier : listTierItem)
    if (tier && tier->ftContent)
      for (engine::GameObject* child : tier->ftContent->children())
        if (child->IsAlive())
          if (auto* f = child->GetComponent<FaceItem>()) out.push_back(f);
  return out;
}

std::vector<ColorItem*> BottleStoreManager::ColorTiles() const {
  // The same walk as FaceTiles, so it is empty while the faces are shown.
  std::vector<ColorItem*> out;
  for (const auto& tier : listTierItem)
    if (tier && tier->ftContent)
      for (engine::GameObject* child : tier->ftContent->children())
        if (child->IsAlive())
          if (auto* c = child->GetComponent<ColorItem>()) out.push_back(c);
  return out;
}

std::vector<ThemeItem*> BottleStoreManager::ThemeTiles() const {
  std::vector<ThemeItem*> out;
  // Themes have a single container instead of tiers.
  if (_transformThemeContent)
    for (engine::GameObject* child : _transformThemeContent->children())
      if (child->IsAlive())
        if (auto* t = child->GetComponent<ThemeItem>()) out.push_back(t);
  return out;
}

}  // namespace capshot
