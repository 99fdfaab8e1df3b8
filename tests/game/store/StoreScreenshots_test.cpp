// The bottle store at 9:16 and 9:19.5 as PNG files (into $CAPSHOT_SHOTS_DIR, or a temporary folder) for a
// person to look at: each tab, a locked and an owned tile, and the purchase popup. The screen's own
// buttons lie on the screen without overlapping; the tiles lie in their list without overlapping.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "game/store/StoreScene.h"
#include "support/ShotAspects.h"
#include "support/TempDir.h"

namespace {

using namespace capshot;
using namespace capshot::test;
namespace fs = std::filesystem;

using Size = capshot::test::ShotAspect;

bool InsideScroll(engine::GameObject* o) {
  for (engine::GameObject* p = o->parent(); p; p = p->parent())
    if (p->GetComponent<engine::ScrollRect>()) return true;
  return false;
}

class StoreScreenshots : public ::testing::TestWithParam<Size> {
 protected:
  TempDir dir;
  ShellScene s{dir.File("data"), {GetParam().width, GetParam().height, true}};

  void Shot(const std::string& name, engine::GameObject* top) {
    SCOPED_TRACE(name);
    s.Settle(0.6);
    capshot::test::SaveShot(
        s.world(), capshot::test::ShotsDir("capshot-store-shots") / (name + "_" + GetParam().name + ".png"));
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(top->activeInHierarchy());
    auto* canvas = top->GetComponentInParent<engine::Canvas>();
    const engine::Vec2 half = canvas->size() * 0.5f;
    std::vector<std::pair<std::string, engine::Rect>> screenButtons, tiles;
    for (engine::Button* b : top->GetComponentsInChildren<engine::Button>()) {
      const engine::Rect r = ui::CanvasRect(*b->gameObject().GetComponent<engine::RectTransform>());
      auto& group = InsideScroll(&b->gameObject()) ? tiles : screenButtons;
      if (&group == &screenButtons) {
        EXPECT_GE(r.x, -half.x - 0.5f) << b->gameObject().name();
        EXPECT_LE(r.x + r.width, half.x + 0.5f) << b->gameObject().name();
        EXPECT_GE(r.y, -half.y - 0.5f) << b->gameObject().name();
        EXPECT_LE(r.y + r.height, half.y + 0.5f) << b->gameObject().name();
      }
      for (const auto& [other, o] : group)
        EXPECT_FALSE(ui::Overlaps(r, o)) << b->gameObject().name() << " over " << other;
      group.emplace_back(b->gameObject().name(), r);
    }
    EXPECT_FALSE(screenButtons.empty());
  }
};

TEST_P(StoreScreenshots, EveryTabTileAndPopup) {
  SetGems(0);
  OpenStore(s);
  engine::GameObject* store = s.Find("BottleStore");
  Shot("store_shop", store);
  s.Tap(store->FindDeep("TabFaces"));
  Shot("store_faces", store);
  // A locked face and, once bought, the same face owned and worn, with the purchase popup over it.
  FaceItem* locked = FaceTile(5);
  ASSERT_NE(locked, nullptr);
  ShowInList(s, &locked->gameObject());
  EXPECT_TRUE(locked->PriceShown());
  Shot("store_face_locked", store);
  SetGems(OwnedFace(5)->price);
  s.Tap(&locked->gameObject());
  s.Settle(0.6);
  Shot("store_purchase_popup", s.Find("StorePurchasePopup"));
  s.Back();
  s.Settle(0.5);
  FaceItem* owned = FaceTile(5);
  ASSERT_NE(owned, nullptr);
  EXPECT_TRUE(owned->WornShown());
  ShowInList(s, &owned->gameObject());
  Shot("store_face_owned", store);
  s.Tap(store->FindDeep("TabColors"));
  Shot("store_colors", store);
  s.Tap(store->FindDeep("Next"));
  s.Tap(store->FindDeep("Next"));
  Shot("store_colors_bottle2", store);
  s.Tap(store->FindDeep("TabThemes"));
  Shot("store_themes", store);
  s.Tap(store->FindDeep("TabFaces"));
  s.Settle(0.5);
  FaceItem* dear = FaceTile(23);
  ASSERT_NE(dear, nullptr);
  ShowInList(s, &dear->gameObject());
  s.Tap(&dear->gameObject());
  Shot("store_not_enough", s.Find("StoreNotEnoughGemsPopup"));
}

// The star pack's stars on their way to the store's star counter, and the store opened over play from
// the unlock slot on the face it gave.
TEST_P(StoreScreenshots, TheStarPackFlightAndTheStoreFromTheSlot) {
  SetGems(300);
  OpenStore(s);
  engine::GameObject* store = s.Find("BottleStore");
  s.Tap(store->FindDeep("StarPack"));
  s.world().RunSeconds(0.9);
  Shot("store_star_pack_flying", store);
  s.Back();
  s.Settle(1);

  CharacterDataController* looks = CharacterDataController::Instance();
  for (ColorData& c : looks->GetColors()) c.unlock = true;
  looks->SaveData();
  s.Tap(s.In("HomeButtons", "Play"));
  s.Settle(2);
  UIManager::Instance()->PushPopUp(MenuType::UNLOCK_SLOT_POPUP);
  s.Settle(2.5);
  Shot("slot_try_it_on", s.Find("UnlockSlotPopup"));
  s.Tap(s.In("UnlockSlotPopup", "TryItOn"));
  s.Settle(1.5);
  Shot("store_from_slot", store);
}

INSTANTIATE_TEST_SUITE_P(Aspects, StoreScreenshots,
                         ::testing::Values(Size{540, 960, "9x16"}, Size{540, 1170, "9x19.5"}),
                         [](const auto& info) {
                           return std::string(info.param.height == 960 ? "Tall16" : "Tall19");
                         });

}  // namespace
