// The end screen's offers (one shot each), the share popup with its picture and the cloud save's
// conflict dialog, at both aspect ratios, in the real scene.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "backend/BackendServer.h"
#include "backend/HousePromo.h"
#include "engine/crypto/SignedToken.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/core/OfflineData.h"
#include "game/play/FacebookDailyStamp.h"
#include "game/play/PlayScene.h"
#include "game/progress/Constant.h"
#include "game/services/CrossPromo.h"
#include "game/services/DeviceInfo.h"
#include "game/social/FBManager.h"
#include "game/social/SyncDataManager.h"
#include "game/ui/UiKit.h"
#include "support/Pump.h"
#include "support/ShotAspects.h"
#include "support/TempDir.h"

namespace {

using namespace capshot;
using Size = capshot::test::ShotAspect;
using Offer = EndOffers::Offer;
namespace fs = std::filesystem;

// Runs once for each screen size in the suite at the end of the file. The switches in Constant are
// global, so they are reset before and after each test; otherwise a switch changed by one test
// would carry over into the next.
class SocialOffersScreenshots : public ::testing::TestWithParam<Size> {
 protected:
  void SetUp() override { Constant::ResetSwitches(); }
  void TearDown() override { Constant::ResetSwitches(); }

  std::unique_ptr<test::PlayScene> Scene(const test::TempDir& dir, const std::string& backend = "") {
    // A promotion picture kept from an earlier run: the promotion button has its game to show.
    const fs::path sheet = fs::path(dir.File("data")) / CrossPromo::PROMO_DIR / CrossPromo::PROMO_DATA;
    // An output stream does not create missing folders, so they are made first. The stream below
    // is a temporary that closes at the end of its statement, so the picture is complete on disk
    // before PlayScene opens the same data folder.
    fs::create_directories(sheet.parent_path());
    std::ofstream(sheet, std::ios::binary) << backend::HousePromo::SheetPng();
    test::PlaySceneOptions options;
    options.width = GetParam().width;
    options.height = GetParam().height;
    options.backendBase = backend;
    return std::make_unique<test::PlayScene>(dir.File("data"), options);
  }
  void Shot(test::PlayScene& scene, const std::string& name) {
    SCOPED_TRACE(name);
    capshot::test::SaveShot(scene.world(), capshot::test::ShotsDir("capshot-social-offer-shots") /
                                               (name + "_" + GetParam().name + ".png"));
  }
  // Every button shown on the interface stays on the screen and clear of the others.
  void ExpectButtonsApart(test::PlayScene& scene) {
    // Pending layout is settled first, because the rectangles are read straight away without
    // running a frame.
    engine::Canvas::ForceUpdateCanvases();
    std::vector<std::pair<std::string, engine::Rect>> seen;
    for (engine::Button* b : scene.world().scene().FindObjectsOfType<engine::Button>(false)) {
      if (!b->gameObject().activeInHierarchy()) continue;
      auto* canvas = b->gameObject().GetComponentInParent<engine::Canvas>();
      // A button without a canvas has no edges to be measured against. A button named Close is
      // left out of both the edge check and the overlap check.
      if (!canvas || b->gameObject().name() == "Close") continue;
      // Canvas coordinates have their origin in the middle, so the edges lie at plus and minus
      // half the size. A canvas 1000 wide runs from -500 to 500, and the half unit of slack lets a
      // button end at 500.5.
      const engine::Vec2 half = canvas->size() * 0.5f;
      const engine::Rect r = ui::CanvasRect(*b->gameObject().GetComponent<engine::RectTransform>());
      EXPECT_GE(r.x, -half.x - 0.5f) << b->gameObject().name();
      EXPECT_LE(r.x + r.width, half.x + 0.5f) << b->gameObject().name();
      EXPECT_GE(r.y, -half.y - 0.5f) << b->gameObject().name();
      EXPECT_LE(r.y + r.height, half.y + 0.5f) << b->gameObject().name();
      seen.emplace_back(b->gameObject().name(), r);
    }
    // Starting j after i compares each pair once and no button with itself: three buttons give
    // three comparisons.
    for (size_t i = 0; i < seen.size(); ++i)
      for (size_t j = i + 1; j < seen.size(); ++j)
        EXPECT_FALSE(ui::Overlaps(seen[i].second, seen[j].second))
            << seen[i].first << " over " << seen[j].first;
  }
  // Passes `level` and shows `offer` as the attempt's one offer.
  void ShowOffer(test::PlayScene& scene, int level, Offer offer, bool passed = true) {
    scene.Load(level);
    if (passed)
      scene.Pass();
    else
      scene.Fail();
    // ASSERT_TRUE returns from the enclosing function when it fails, which is why this helper
    // returns void.
    ASSERT_TRUE(scene.RunToOffer());
    InGameManager* m = scene.manager();
    const EndScreen& e = m->endScreen;
    // When the attempt has already chosen the wanted offer, nothing is touched. Otherwise the six
    // offer buttons are hidden first, so that the one shown next stands alone in the picture. Gift
    // has no call here to force it, so a Gift case depends on the game choosing it.
    if (m->Offers().chosen() != offer) {
      for (engine::GameObject* o :
           {e.btnShare, e.btnFacebookConnect, e.btnFacebookInvite, e.btnCrossPromo, e.btnSpin, e.btnGift})
        o->SetActive(false);
      if (offer == Offer::Share) m->OnShowShareButton();
      if (offer == Offer::FacebookConnect) m->OnShowFacebookConnect();
      if (offer == Offer::FacebookInvite) m->OnShowFacebookInvite();
      if (offer == Offer::CrossPromo) m->OnShowCrossPromo();
      if (offer == Offer::Spin) m->OnShowSpin();
    }
    scene.world().RunSeconds(2.5);  // the stars land, the counters roll
  }
};

TEST_P(SocialOffersScreenshots, EachEndOfLevelOfferAndTheSharePopup) {
  test::TempDir dir;
  auto scene = Scene(dir);
  // Checks that the promotion picture written by Scene was picked up, since the cross promotion
  // shot below has nothing to show without it.
  ASSERT_TRUE(CrossPromo::Instance()->IsCrossPromoReady());
  struct Shown {
    const char* name;
    int level;
    Offer offer;
    bool passed;
  };
  for (Shown s :
       {Shown{"offer_gift", 5, Offer::Gift, true}, Shown{"offer_share", 3, Offer::Share, true},
        Shown{"offer_facebook_connect", 3, Offer::FacebookConnect, true},
        Shown{"offer_facebook_invite", 3, Offer::FacebookInvite, true},
        Shown{"offer_cross_promo", 3, Offer::CrossPromo, true}, Shown{"offer_spin", 3, Offer::Spin, true},
        Shown{"offer_spin_failed", 3, Offer::Spin, false}}) {
    SCOPED_TRACE(s.name);
    ShowOffer(*scene, s.level, s.offer, s.passed);
    // ShowOffer cannot force a gift, so the test makes sure that level 5 chose it before taking
    // the picture.
    if (s.offer == Offer::Gift) {
      ASSERT_EQ(scene->manager()->Offers().chosen(), Offer::Gift);
    }
    Shot(*scene, s.name);
    ExpectButtonsApart(*scene);
  }
  // The share popup over the passed result, with the picture the pass captured.
  uint64_t seed = 1;
  while (engine::RandomStream(engine::Random::Derive(seed, 3, "share")).Range(0, 10) <= 6) ++seed;
  // The loop above stops at the first seed whose "share" draw for level 3 is above 6. Loading
  // level 3 with that same seed makes the attempt choose the share offer by itself, as the
  // assertion below confirms, so nothing is forced here.
  scene->Load(3, seed);
  scene->Pass();
  ASSERT_TRUE(scene->RunToOffer());
  ASSERT_EQ(scene->manager()->Offers().chosen(), Offer::Share);
  scene->world().RunSeconds(2);
  // Goes through the button's own click listeners, so the link from button to popup is tested too.
  scene->manager()->endScreen.btnShare->GetComponent<engine::Button>()->onClick().Invoke();
  scene->world().RunSeconds(1);
  Shot(*scene, "share_popup");
}

// Sets up two different saves for one account: 5 on a local server, posted as another device
// would, and 2 in the running game. Logging in to that account must then bring up the dialog that
// asks which one to keep.
TEST_P(SocialOffersScreenshots, TheCloudSavesConflictDialog) {
  test::TempDir dir;
  test::TempDir backendDir;
  backend::BackendOptions options;
  options.dbPath = (backendDir.path() / "backend.db").string();
  options.token = "dev-token-change-me";
  options.socialSigningKey = "dev-social-key-change-me";
  options.configDir = backendDir.path().string();
  backend::BackendServer server(options);
  const int port = server.Start();
  ASSERT_GT(port, 0);
  auto scene = Scene(dir, "http://127.0.0.1:" + std::to_string(port) + "/");
  // The save posted below carries this id, so the test waits until the game has one.
  ASSERT_TRUE(test::PumpUntil(scene->world(), [] { return !DeviceInfo::Instance().TKUID().empty(); }));
  // Another device saved 5 for this account; this one has 2.
  {
    httplib::Client client("127.0.0.1", port);
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // The token names account 1001 and expires 3600 seconds, one hour, after the current time, so
    // it is still valid when the request arrives.
    const httplib::Headers headers = {
        {"Tarvock-Token", options.token},
        {"Social-Token",
         engine::IssueClaimsToken(GameApp::Instance().gameInfo.socialSigningKey, {"1001", now + 3600})}};
    // The save travels as text inside the JSON body, not as a nested object, hence the escaped
    // quotes.
    const nlohmann::json body = {{"tkUid", DeviceInfo::Instance().TKUID()},
                                 {"facebookId", "1001"},
                                 {"bundleId", "co.tarvock.capshot"},
                                 {"data", "{\"Currency\":5}"}};
    // The result is empty when no response came at all, so it is tested before its status is read.
    auto saved = client.Post("/player/data/save", headers, body.dump(), "application/json");
    ASSERT_TRUE(saved && saved->status == 200);
  }
  // Boot has had its answers (in real time) and the splash has gone.
  ASSERT_TRUE(test::PumpUntil(scene->world(), [&scene] {
    return IsBootLoaded() && scene->world().scene().Find("SplashScreen") == nullptr;
  }));
  scene->world().RunSeconds(1);
  // The local balance must differ from the posted 5 before the login starts, and the user below
  // must have the posted account's id, or there would be no conflict to show.
  SyncDataManager::Instance()->Data().data().Currency = 2;
  scene->social->script.user = {"1001", "Player", ""};
  FBManager::Instance()->onFacebookLoginRequest();
  scene->world().RunSeconds(0.3);
  // The answer comes over a real connection, so the wait is for the state itself and not for a
  // fixed stretch of game time.
  ASSERT_TRUE(
      test::PumpUntil(scene->world(), [] { return SyncDataManager::Instance()->IsWaitingForChoice(); }));
  scene->world().RunSeconds(1);
  engine::GameObject* dialog = scene->world().scene().Find("DataConflictPopup");
  ASSERT_TRUE(dialog && dialog->activeInHierarchy());
  Shot(*scene, "cloud_conflict");
  ExpectButtonsApart(*scene);
  // The scene goes first, while the server is still running, so the game is not left talking to a
  // stopped server.
  scene.reset();
  server.Stop();
}

INSTANTIATE_TEST_SUITE_P(Aspects, SocialOffersScreenshots,
                         ::testing::Values(Size{540, 960, "9x16"}, Size{540, 1170, "9x19.5"}),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores here, so the
                           // size's own name, with its dot in "9x19.5", cannot be used. Height 960
                           // gives Tall16 and the other size Tall19.
                           return std::string(info.param.height == 960 ? "Tall16" : "Tall19");
                         });

}  // namespace
