// The end-of-level offer in the real scene: each branch of the choice reached with a seed whose draws
// lead there (worked out from the same streams the game draws from), the gift once per fifth level,
// the Facebook buttons' day rule, the no-video path's cross-promotion count, and the rewarded spin.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/core/Random.h"
#include "game/core/OfflineData.h"
#include "game/looks/CharacterDataController.h"
#include "game/menus/UIManager.h"
#include "game/play/FacebookDailyStamp.h"
#include "game/play/PlayScene.h"
#include "game/progress/Constant.h"
#include "game/services/CrossPromo.h"
#include "game/share/ShareManager.h"
#include "support/TempDir.h"

namespace {

using namespace capshot;
using Offer = EndOffers::Offer;
using Order = platform::ScriptedAdMediation::RewardOrder;

constexpr std::int64_t kNow = 1'800'000'000;  // the tests' UTC clock, seconds

// What the game will draw at level `level` under `seed`.
struct Draws {
  float share;     // the share decision, 0..10
  int facebook;    // the offer's first draw, 0..99
  int crossPromo;  // its second, 0..99
};

Draws DrawsFor(uint64_t seed, int level) {
  engine::RandomStream share(engine::Random::Derive(seed, static_cast<uint64_t>(level), "share"));
  engine::RandomStream offers(engine::Random::Derive(seed, static_cast<uint64_t>(level), EndOffers::kStream));
  Draws d;
  d.share = share.Range(0, 10);
  d.facebook = offers.RangeInt(0, 99);
  d.crossPromo = offers.RangeInt(0, 99);
  return d;
}

// The first seed whose draws at `level` satisfy `want`.
uint64_t SeedWhere(int level, const std::function<bool(const Draws&)>& want) {
  for (uint64_t seed = 1; seed < 100000; ++seed)
    if (want(DrawsFor(seed, level))) return seed;
  ADD_FAILURE() << "no seed found";
  return 1;
}

class EndOffersTest : public ::testing::Test {
 protected:
  void SetUp() override { Constant::ResetSwitches(); }
  void TearDown() override { Constant::ResetSwitches(); }

  test::TempDir dir;
  std::unique_ptr<test::PlayScene> scene;

  void Start(bool crossPromoReady) {
    if (crossPromoReady) {
      // A promotion picture kept from an earlier run makes the promotion ready at start.
      const std::filesystem::path sheet =
          std::filesystem::path(dir.File("data")) / CrossPromo::PROMO_DIR / CrossPromo::PROMO_DATA;
      std::filesystem::create_directories(sheet.parent_path());
      engine::RgbaImage picture(512, 768, engine::Color{0.3f, 0.6f, 0.9f, 1});
      ASSERT_TRUE(picture.SavePng(sheet.string()));
    }
    scene = std::make_unique<test::PlayScene>(dir.File("data"));
    FacebookDailyStamp::SetClock([] { return kNow; });
    ASSERT_EQ(CrossPromo::Instance()->IsCrossPromoReady(), crossPromoReady);
  }
  InGameManager* manager() { return scene->manager(); }
  const EndScreen& screen() { return manager()->endScreen; }
  static bool Shown(engine::GameObject* o) { return o && o->activeSelf(); }
  // Every offer object but `expected` is hidden.
  void ExpectOnly(engine::GameObject* expected) {
    for (engine::GameObject* o : {screen().btnGift, screen().btnShare, screen().btnFacebookConnect,
                                  screen().btnFacebookInvite, screen().btnCrossPromo, screen().btnSpin})
      EXPECT_EQ(Shown(o), o == expected) << o->name();
  }
};

struct BranchCase {
  const char* name;
  bool videoReady;
  bool crossPromoReady;
  bool connected;                        // "fbconnect"
  std::optional<std::int64_t> stampAge;  // seconds since the last Facebook button, none: never
  std::function<bool(const Draws&)> draws;
  Offer expected;
  const char* event;
};

TEST_F(EndOffersTest, EachBranchOfTheChoiceIsReachedByTheDrawsThatLeadThere) {
  auto share = [](const Draws& d) { return d.share <= 6; };
  const std::vector<BranchCase> cases = {
      {"share", true, false, false, std::nullopt, [](const Draws& d) { return d.share > 6; }, Offer::Share,
       "endgame_btn_share_showing"},
      {"facebook connect", true, false, false, std::nullopt,
       [share](const Draws& d) { return share(d) && d.facebook > 90; }, Offer::FacebookConnect,
       "endgame_btn_connectfb_showing"},
      {"facebook invite once connected", true, false, true, 2 * 86400,
       [share](const Draws& d) { return share(d) && d.facebook > 90; }, Offer::FacebookInvite,
       "endgame_btn_invite_showing"},
      {"facebook shown today: cross promotion", true, true, false, 3600,
       [share](const Draws& d) { return share(d) && d.facebook > 90 && d.crossPromo > 70; },
       Offer::CrossPromo, "endgame_btn_crosspromo_showing"},
      {"cross promotion", true, true, false, std::nullopt,
       [share](const Draws& d) { return share(d) && d.facebook <= 90 && d.crossPromo > 70; },
       Offer::CrossPromo, "endgame_btn_crosspromo_showing"},
      {"spin: the second draw low", true, true, false, std::nullopt,
       [share](const Draws& d) { return share(d) && d.facebook <= 90 && d.crossPromo <= 70; }, Offer::Spin,
       "endgame_btn_spin_showing"},
      {"spin: no cross promotion", true, false, false, std::nullopt,
       [share](const Draws& d) { return share(d) && d.facebook <= 90 && d.crossPromo > 70; }, Offer::Spin,
       "endgame_btn_spin_showing"},
      {"no video, no cross promotion: facebook whatever the day", false, false, false, 60,
       [share](const Draws& d) { return share(d); }, Offer::FacebookConnect, "endgame_btn_connectfb_showing"},
      {"no video: cross promotion first", false, true, false, std::nullopt,
       [share](const Draws& d) { return share(d); }, Offer::CrossPromo, "endgame_btn_crosspromo_showing"},
  };
  for (bool promo : {false, true}) {
    scene.reset();
    Start(promo);
    for (const BranchCase& c : cases) {
      if (c.crossPromoReady != promo) continue;
      SCOPED_TRACE(c.name);
      constexpr int kLevel = 3;
      const uint64_t seed = SeedWhere(kLevel, c.draws);
      OfflineData::SetBool("fbconnect", c.connected);
      if (c.stampAge)
        OfflineData::SetString(FacebookDailyStamp::kKey, std::to_string(kNow - *c.stampAge));
      else
        OfflineData::DeleteKey(FacebookDailyStamp::kKey);
      Constant::TimeShowCross = 5;
      scene->ads->SetRewardedAvailable(c.videoReady);
      scene->world().RunFrames(2);
      scene->Load(kLevel, seed);
      const size_t sent = scene->Sent();
      scene->Pass();
      ASSERT_TRUE(scene->RunToOffer());
      EXPECT_EQ(manager()->Offers().chosen(), c.expected);
      EXPECT_TRUE(scene->Tracked(c.event, sent));
      engine::GameObject* shown = c.expected == Offer::Share             ? screen().btnShare
                                  : c.expected == Offer::FacebookConnect ? screen().btnFacebookConnect
                                  : c.expected == Offer::FacebookInvite  ? screen().btnFacebookInvite
                                  : c.expected == Offer::CrossPromo      ? screen().btnCrossPromo
                                                                         : screen().btnSpin;
      ExpectOnly(shown);
      const bool facebook = c.expected == Offer::FacebookConnect || c.expected == Offer::FacebookInvite;
      // A Facebook button records the day it was shown; anything else leaves the stamp alone.
      const std::string stamp = OfflineData::GetString(FacebookDailyStamp::kKey, "");
      if (facebook)
        EXPECT_EQ(stamp, std::to_string(kNow));
      else
        EXPECT_EQ(stamp, c.stampAge ? std::to_string(kNow - *c.stampAge) : "");
      if (c.expected == Offer::Share) {
        // The picture to share was taken for this offer.
        ASSERT_TRUE(
            scene->world().RunUntil([] { return ShareManager::Instance()->screenShot() != nullptr; }, 1));
      }
      if (!c.videoReady && promo) {
        EXPECT_EQ(Constant::TimeShowCross, 4);
      }
    }
  }
}

TEST_F(EndOffersTest, WithNoVideoTheCrossPromotionComesFiveTimesThenFacebookOnceADay) {
  Start(true);
  scene->ads->SetRewardedAvailable(false);
  OfflineData::DeleteKey(FacebookDailyStamp::kKey);
  const uint64_t seed = SeedWhere(3, [](const Draws& d) { return d.share <= 6; });
  std::vector<Offer> seen;
  for (int attempt = 0; attempt < 8; ++attempt) {
    scene->Load(3, seed);
    scene->Pass();
    ASSERT_TRUE(scene->RunToOffer());
    seen.push_back(manager()->Offers().chosen());
  }
  // Five times the promotion, then Facebook (due: never shown), then the promotion again (shown today).
  const std::vector<Offer> expected = {Offer::CrossPromo, Offer::CrossPromo, Offer::CrossPromo,
                                       Offer::CrossPromo, Offer::CrossPromo, Offer::FacebookConnect,
                                       Offer::CrossPromo, Offer::CrossPromo};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(Constant::TimeShowCross, -2);
}

TEST_F(EndOffersTest, AFifthLevelOffersItsGiftOnAPassUntilTheGiftIsOpenedOnce) {
  Start(false);
  ASSERT_FALSE(CharacterDataController::Instance()->IsUnlockAll());
  const uint64_t seed = SeedWhere(5, [](const Draws& d) { return d.share > 6; });  // the share would win
  // A failed attempt on the gift level: no gift (failing again and again must not pay).
  scene->Load(5, seed);
  scene->Fail();
  ASSERT_TRUE(scene->RunToOffer());
  EXPECT_NE(manager()->Offers().chosen(), Offer::Gift);
  EXPECT_FALSE(Shown(screen().btnGift));
  // Passed: the gift takes the next button's place, whatever else the draws would have offered.
  scene->Load(5, seed);
  scene->Pass();
  ASSERT_TRUE(scene->RunToOffer());
  EXPECT_EQ(manager()->Offers().chosen(), Offer::Gift);
  ExpectOnly(screen().btnGift);
  EXPECT_FALSE(Shown(screen().buttonNextLevel));
  // Passed again without opening it: still offered.
  scene->Load(5, seed);
  scene->Pass();
  ASSERT_TRUE(scene->RunToOffer());
  ASSERT_EQ(manager()->Offers().chosen(), Offer::Gift);
  manager()->OnGiftOpened();
  EXPECT_TRUE(Shown(screen().buttonNextLevel));
  EXPECT_EQ(OfflineData::GetInt(EndOffers::GIFT_LEVEL_TAKEN), 5);
  // Opened once: replaying the level gives the normal choice.
  scene->Load(5, seed);
  scene->Pass();
  ASSERT_TRUE(scene->RunToOffer());
  EXPECT_EQ(manager()->Offers().chosen(), Offer::Share);
  // The next gift level still has its own.
  scene->Load(10, seed);
  scene->Pass();
  ASSERT_TRUE(scene->RunToOffer());
  EXPECT_EQ(manager()->Offers().chosen(), Offer::Gift);
}

TEST_F(EndOffersTest, WithEveryItemUnlockedAFifthLevelGetsTheNormalChoice) {
  Start(false);
  CharacterDataController* looks = CharacterDataController::Instance();
  for (FaceData& f : looks->GetFaces()) f.unlock = true;
  for (ColorData& c : looks->GetColors()) c.unlock = true;
  for (auto& t : looks->GetThemes()) t.unlock = true;
  looks->SaveData();
  ASSERT_TRUE(looks->IsUnlockAll());
  scene->Load(10, SeedWhere(10, [](const Draws& d) { return d.share <= 6 && d.facebook <= 90; }));
  scene->Pass();
  ASSERT_TRUE(scene->RunToOffer());
  EXPECT_EQ(manager()->Offers().chosen(), Offer::Spin);
}

struct SpinCase {
  Order order;
  bool opens;
};

TEST_F(EndOffersTest, TheRewardedSpinOpensTheWheelOnlyOnceTheVideoHasPaidAndClosed) {
  Start(false);
  const uint64_t seed = SeedWhere(3, [](const Draws& d) { return d.share <= 6 && d.facebook <= 90; });
  for (SpinCase c : {SpinCase{Order::RewardThenClose, true}, SpinCase{Order::CloseThenReward, true},
                     SpinCase{Order::CloseWithoutReward, false}}) {
    SCOPED_TRACE(static_cast<int>(c.order));
    scene->ads->SetRewardedAvailable(true);
    scene->ads->script.rewardOrder = c.order;
    scene->ads->script.secondCallbackGap = 0.5;
    scene->world().RunFrames(2);
    scene->Load(3, seed);
    scene->Pass();
    ASSERT_TRUE(scene->RunToOffer());
    ASSERT_EQ(manager()->Offers().chosen(), Offer::Spin);
    const size_t sent = scene->Sent();
    const int shows = scene->ads->rewardedShows;
    manager()->OnRewaredSpin();
    manager()->OnRewaredSpin();  // a second press while the video runs is ignored
    EXPECT_TRUE(scene->Tracked("endgame_btn_spin_clicked", sent));
    scene->world().RunSeconds(2);
    EXPECT_EQ(scene->ads->rewardedShows, shows + 1);
    engine::GameObject* wheel = scene->world().scene().Find("SpinWheelPopup");
    const bool open = wheel && wheel->activeInHierarchy();
    EXPECT_EQ(open, c.opens);
    EXPECT_EQ(Shown(screen().btnSpin), !c.opens);  // one wheel per result
    EXPECT_FALSE(manager()->Offers().IsWaitSpin());
    if (open) {
      UIManager::Instance()->PopPopup();
      scene->world().RunSeconds(0.6);
    }
  }
}

}  // namespace
