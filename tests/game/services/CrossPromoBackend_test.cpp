// The promotion against the development backend: its house game, picture and counting links.
#include <gtest/gtest.h>

#include "CrossPromoTestKit.h"
#include "backend/HousePromo.h"
#include "engine/ui/Button.h"
#include "game/screens/BtnCrossPromote.h"
#include "game/services/CrossPromoSheet.h"

namespace capshot::test {
namespace {

class CrossPromoBackendTest : public BackendFixture {
 protected:
  void SetUp() override {
    BackendFixture::SetUp();
    options_.housePromotion = true;  // no promo.json in this configuration folder
    StartBackend();
    game_.reset();  // the promotion world below takes the data folder
    promoWorld_ = std::make_unique<PromoWorld>(dataDir_.path());
  }
  void TearDown() override {
    promoWorld_.reset();
    BackendFixture::TearDown();
  }
  PromoWorld& game() { return *promoWorld_; }
  long long Hits(const std::string& kind) {
    return QueryInt(options_.dbPath,
                    "SELECT COALESCE(SUM(count), 0) FROM promo_hits WHERE campaign_id = 'house-1' "
                    "AND kind = '" +
                        kind + "'");
  }

  std::unique_ptr<PromoWorld> promoWorld_;
};

TEST_F(CrossPromoBackendTest, TheHouseGameArrivesWithItsAnimatedPicture) {
  ASSERT_TRUE(game().Check(game().InfoFor(LoopbackBase())));
  CrossPromo& promo = *game().promo;
  ASSERT_TRUE(promo.IsCrossPromoReady());
  EXPECT_EQ(promo.GetGameName(), "Lid Runner");
  EXPECT_EQ(promo.BundleID(), "com.tarvock.lidrunner");
  EXPECT_EQ(promo.CampaignId(), "house-1");
  EXPECT_EQ(promo.AppId(), "207");
  EXPECT_EQ(promo.GridSize(), (CrossPromoGrid{backend::HousePromo::kColumns, backend::HousePromo::kRows}));
  // The stored file is the picture as served, and nothing is left of the download.
  EXPECT_EQ(ReadBytes(SheetFile(dataDir_.path())), backend::HousePromo::SheetPng());
  EXPECT_FALSE(std::filesystem::exists(CrossPromo::DownloadPath()));
  ASSERT_NE(promo.Spritesheet(), nullptr);
  EXPECT_EQ(promo.Spritesheet()->width(), 1024);
  // The frames are drawn, and the lid on the bottle in the first one is up in the air in the fifth.
  const engine::RgbaImage& sheet = *promo.Spritesheet();
  EXPECT_EQ(sheet.At(128, 128).a, 255);
  EXPECT_NE(sheet.At(128, 100), sheet.At(128, 256 + 100));
}

TEST_F(CrossPromoBackendTest, ShowingAndTappingTheButtonReachTheBackendsCountingLinks) {
  ASSERT_TRUE(game().Check(game().InfoFor(LoopbackBase())));
  engine::GameObject* canvas = game().world().scene().CreateObject("Canvas");
  canvas->SetActive(false);
  BtnCrossPromote* button = BtnCrossPromote::Build(canvas);
  canvas->SetActive(true);  // shown
  EXPECT_EQ(button->l_gameName->text(), "Lid Runner");
  EXPECT_EQ(game().QueuedEvents("impression_cross_promo"),
            (std::vector<std::string>{"com.tarvock.lidrunner"}));
  ASSERT_TRUE(PumpUntil(game().world(), [&] { return Hits("impression") == 1; }));

  button->button()->onClick().Invoke();
  EXPECT_EQ(game().QueuedEvents("clicked_cross_promo"), (std::vector<std::string>{"com.tarvock.lidrunner"}));
  ASSERT_EQ(game().links->opened.size(), 1u);
  EXPECT_EQ(game().links->opened[0],
            "market://details?id=com.tarvock.lidrunner&referrer=campaign_id%253Dhouse-1");
  // The backend logs each hit just after counting it.
  EXPECT_TRUE(
      PumpUntil(game().world(), [&] { return log_.Contains("promotion click of campaign house-1"); }));
  EXPECT_EQ(Hits("click"), 1);
}

TEST_F(CrossPromoBackendTest, AWrongTokenLeavesTheStoredPictureInUse) {
  WriteSheet(dataDir_.path(), MakePng(backendDir_.path(), 512, 768));
  GameInfo info = game().InfoFor(LoopbackBase());
  info.tarvockToken = "not-the-token";
  ASSERT_TRUE(game().Check(info));
  EXPECT_TRUE(game().promo->IsCrossPromoReady());
  EXPECT_EQ(game().promo->GridSize(), (CrossPromoGrid{2, 3}));
  EXPECT_TRUE(game().promo->GetGameName().empty());  // names come only with an answer
}

}  // namespace
}  // namespace capshot::test
