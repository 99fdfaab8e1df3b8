#pragma once

#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Singleton.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/events/EventChannels.h"

namespace capshot {

class ButtonTap;
class FaceItem;
class ColorItem;
class ForceController;
class GemAmount;
class ThemeItem;
class TierItemController;
struct BottleSaveData;
struct ColorData;
struct FaceData;

// The bottle store: turns through the game's bottles, each shown wearing its saved face and colour,
// and sells or puts on faces and colours for it; the theme tab sells and picks the game's theme, the
// shop tab holds the free gems and the star packs.
//
// The tiles are shown in a sorted copy of the owned lists' order (StoreOrder); the owned lists keep
// the catalogue's order, because the saved record is matched to the catalogue by position.
class BottleStoreManager : public engine::SingletonSceneBehavior<BottleStoreManager> {
 public:
  enum class TabPos : int { Face = 0, Color = 1, Theme = 2, Store = 3 };
  static constexpr int kShownBottles = 13;  // record 13 is never shown
  static constexpr float kScrollSpeed = 5;

  // ---- Authored ----
  engine::Ref<engine::Button> btnBack, btnForward;
  engine::Ref<engine::Button> btnFaces, btnColors, btnThemes, btnStore;
  GemAmount* _gemObj = nullptr;
  BasicEvent* GemChangeEvent = nullptr;  // the project's own when left unset
  engine::Template _colorTemplate, _faceTemplate, _themeTemplate;
  engine::Ref<engine::GameObject> _transformFaceContent;
  engine::Ref<engine::RectTransform> _scrollFaceContent;
  engine::Ref<engine::GameObject> _transformThemeContent;
  engine::Ref<engine::RectTransform> _scrollThemeContent;
  engine::Ref<engine::GridLayoutGroup> gridThemeLayout;
  engine::Ref<engine::GameObject> _objFaceStore, _objStore, _objThemeStore;
  std::vector<engine::Template> _listBottle;  // in the order of the bottle records
  engine::Ref<engine::GameObject> _transformBottle;
  engine::Ref<engine::GameObject> _previewRoot;  // the preview's camera and place; shown with the store
  std::vector<engine::Ref<TierItemController>> listTierItem;
  std::vector<std::string> tierTitleIds;  // text ids of the section's title on the face and the colour tab
  engine::Ref<engine::ScrollRect> scrollRect;
  float scrollSpeed = kScrollSpeed;
  bool isLock = false;
  // The screen acknowledges a purchase (the tab it was made on and the item's id), tells of too few
  // gems, and handles the back key.
  std::function<void(TabPos, int)> onPurchased;
  std::function<void()> onNotEnoughGems;
  std::function<void()> onBackKey;

  // ---- Operations ----
  int BottleID() const { return _currentBottleId; }
  void SetBottleID(int v);
  BottleSaveData& GetBottleSaveData();
  float PosYofBottle() const { return PosYofBottle(_currentBottleId); }
  static float PosYofBottle(int position);
  TabPos tabPos() const { return _tabPos; }
  bool IsReady() const { return ready_; }

  // The store opens on bottle 0 and on the given tab (the scene flow's choice). With
  // `spendLastUnlock` the unlock slot's last item is marked new on its page this once: the mark is
  // spent as soon as the page's tiles are built.
  void Open(TabPos tab, bool spendLastUnlock = false);
  void OnBack();
  void OnForward();
  void OnFace();
  void OnColor();
  void OnTheme();
  void OnStore();
  void OnHome();
  void PopupCloseEvent(bool isOpenShop);
  void SetFace(const FaceData& face);
  void SetColor(const ColorData& color);
  // Makes the theme at that position current, saves, shows it and rebuilds the theme list.
  void UseTheme(int position);

  void RaiseGemChange();
  void OnPurchased(TabPos tab, int itemID);
  void OnNotEnoughGems();

  // What the screen shows now.
  ForceController* CurrentBottle() const { return _currentBottle.get(); }
  const std::vector<int>& ShownOrder() const { return shownOrder_; }
  std::vector<FaceItem*> FaceTiles() const;
  std::vector<ColorItem*> ColorTiles() const;
  std::vector<ThemeItem*> ThemeTiles() const;
  int TargetRow() const { return targetRow_; }
  float ScrollTarget() const { return scrollTarget_; }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Task StartScreen();
  engine::Task ScrollTask(float target);
  void ShowBottle();
  void RebuildList();
  void ThemeList();
  void ClearLists();
  void OpenShop();
  void OpenTab(TabPos tab);
  void MarkTabs();
  void ScrollTo(float target);
  void RefreshGems();
  void ApplyTheme();

  int _currentBottleId = 0;
  engine::Ref<ForceController> _currentBottle;
  TabPos _tabPos = TabPos::Face;
  TabPos openTab_ = TabPos::Face;
  bool spendLastUnlock_ = false;
  bool ready_ = false;
  std::vector<int> shownOrder_;
  int targetRow_ = -1;
  float scrollTarget_ = 1;
  engine::TaskId scrollTask_ = 0;
};

}  // namespace capshot
