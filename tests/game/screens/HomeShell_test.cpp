// The home screen, its panels and the way to the play area and back, through the real game scene.
#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/ISMediation.h"
#include "game/audio/SoundManager.h"
#include "game/i18n/Localization.h"
#include "game/play/GameController.h"
#include "game/play/GameLinks.h"
#include "game/play/HomeScreenManager.h"
#include "game/play/InGameManager.h"
#include "game/play/PopupController.h"
#include "game/progress/CurrencyManager.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/GamePopTopManager.h"
#include "game/screens/ShellScene.h"
#include "platform/ads/DesktopAdCard.h"
#include "platform/ads/DesktopAdMediation.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using namespace capshot;
using test::ShellScene;

class HomeShellTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  std::unique_ptr<ShellScene> shell = std::make_unique<ShellScene>(dir.File("data"));
  ShellScene& s() { return *shell; }
  engine::GameObject* PlayArea() { return s().Find("PlayScreen"); }
  engine::GameObject* HomeButtons() { return s().In("HomeScreen", "HomeButtons"); }
  std::string TextOf(engine::GameObject* label) {
    auto* t = label ? label->GetComponent<engine::Text>() : nullptr;
    return t ? t->text() : "";
  }
};

TEST_F(HomeShellTest, TheGameOpensOnHomeAndPlayBuildsTheCurrentLevelAndHomeComesBack) {
  EXPECT_TRUE(s().Shown(HomeButtons()));
  EXPECT_FALSE(PlayArea()->activeSelf());
  InGameManager* level = InGameManager::Instance();
  EXPECT_TRUE(!level || !level->GameStart());  // no level is built behind the home screen

  s().Tap(s().In("HomeButtons", "Play"));
  ASSERT_TRUE(s().world().RunUntil(
      [] { return InGameManager::Instance() && InGameManager::Instance()->GameStart(); }, 10));
  EXPECT_FALSE(s().Find("HomeScreen")->activeSelf());
  EXPECT_EQ(InGameManager::Instance()->CurrentLevel(), GamePopTopManager::Instance()->currentLevel);
  s().Settle(1);

  s().Tap(s().In("GameUI", "Home"));
  s().Settle();
  EXPECT_TRUE(s().Shown(HomeButtons()));
  EXPECT_FALSE(PlayArea()->activeSelf());

  // Play again builds the level again.
  s().Tap(s().In("HomeButtons", "Play"));
  ASSERT_TRUE(s().world().RunUntil([] { return InGameManager::Instance()->GameStart(); }, 10));
  EXPECT_TRUE(PlayArea()->activeSelf());
}

TEST_F(HomeShellTest, TheBackKeyOnHomeClosesTheTopmostThingElseTogglesTheExitConfirmation) {
  engine::GameObject* exit = s().In("HomeUI", "Exit");
  engine::GameObject* settings = s().In("HomeUI", "SettingsPanel");
  s().Back();
  EXPECT_TRUE(s().Shown(exit));
  s().Back();
  EXPECT_FALSE(s().Shown(exit));

  s().Tap(s().In("HomeUI", "Settings"));
  s().Settle();
  ASSERT_TRUE(s().Shown(settings->FindDeep("Panel")));
  EXPECT_FALSE(s().Shown(HomeButtons()));
  s().Back();
  EXPECT_FALSE(s().Shown(settings->FindDeep("Panel")));
  EXPECT_TRUE(s().Shown(HomeButtons()));
  EXPECT_FALSE(s().Shown(exit));

  // A "coming soon" popup over home is closed first, and nothing behind it.
  PopupController* popup = PopupController::Instance();
  popup->SetupPopup(Localization::GetTextWithID("UI_SOON_TITLE"),
                    Localization::GetTextWithID("UI_SOON_MESSAGE"));
  s().Settle();
  ASSERT_TRUE(popup->IsShown());
  EXPECT_EQ(popup->l_tittle->text(), Localization::GetTextWithID("UI_SOON_TITLE"));
  EXPECT_NE(popup->l_tittle->text(), "UI_SOON_TITLE");
  s().Back();
  EXPECT_FALSE(popup->IsShown());
  EXPECT_FALSE(s().Shown(exit));
  // The store is closed by the back key, back to home, and the exit confirmation stays away.
  s().Tap(s().In("HomeButtons", "Store"));
  s().Settle();
  ASSERT_TRUE(s().Shown(s().Find("BottleStore")));
  EXPECT_FALSE(s().Shown(HomeButtons()));
  s().Back();
  s().Settle();
  EXPECT_FALSE(s().Shown(s().Find("BottleStore")));
  EXPECT_TRUE(s().Shown(HomeButtons()));
  EXPECT_FALSE(s().Shown(exit));
}

TEST_F(HomeShellTest, TheBackKeyInPlayClosesStoreSettingsPauseRateInThatOrderElsePauses) {
  s().Tap(s().In("HomeButtons", "Play"));
  ASSERT_TRUE(s().world().RunUntil(
      [] { return InGameManager::Instance() && InGameManager::Instance()->GameStart(); }, 10));
  GameController* c = s().Find("PlayScreen")->GetComponent<GameController>();
  // The store screen is not built yet; a plain panel stands in for it.
  engine::GameObject* store = s().world().scene().CreateObject("Store", s().Find("GameUI"));
  c->objShop = store;

  struct Case {
    const char* name;
    bool store, settings, pause, rate;
    const char* closed;  // the one panel the press closes; nullptr: the pause opens
  };
  const Case cases[] = {
      {"store over all", true, true, false, true, "store"},
      {"settings over pause and rate", false, true, true, true, "settings"},
      {"pause over rate", false, false, true, true, "pause"},
      {"rate alone", false, false, false, true, "rate"},
      {"nothing open", false, false, false, false, nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    store->SetActive(k.store);
    c->objUISetting->SetActive(k.settings);
    c->objUIPause->SetActive(k.pause);
    c->objUIRate->SetActive(k.rate);
    s().Back();
    const std::string closed = k.closed ? k.closed : "";
    EXPECT_EQ(store->activeSelf(), k.store && closed != "store");
    EXPECT_EQ(c->objUISetting->activeSelf(), k.settings && closed != "settings");
    EXPECT_EQ(c->objUIPause->activeSelf(), (k.pause && closed != "pause") || !k.closed);
    EXPECT_EQ(c->objUIRate->activeSelf(), k.rate && closed != "rate");
  }
  // The pause panel stops the level's clock; a second press closes it and the clock runs again.
  EXPECT_EQ(s().world().time().timeScale, 0);
  s().Back();
  EXPECT_FALSE(c->objUIPause->activeSelf());
  EXPECT_EQ(s().world().time().timeScale, 1);
  s().Back();
  EXPECT_TRUE(c->objUIPause->activeSelf());
  // Its card grows in on unscaled time, with the game's clock stopped.
  s().Settle();
  EXPECT_FLOAT_EQ(c->objUIPause->FindDeep("Panel")->transform().localScale().x, 1);
  // Home from the pause panel: the clock runs again on the home screen.
  s().Tap(c->objUIPause->FindDeep("Home"));
  s().Settle();
  EXPECT_TRUE(s().Shown(HomeButtons()));
  EXPECT_EQ(s().world().time().timeScale, 1);
  s().Back();  // home hears it now, not the hidden play area
  EXPECT_TRUE(s().Shown(s().In("HomeUI", "Exit")));
  EXPECT_FALSE(c->objUIPause->activeSelf());
}

TEST_F(HomeShellTest, SwitchesSurviveARestartAndALanguageSwitchRelabelsTheOpenScreen) {
  s().Tap(s().In("HomeUI", "Settings"));
  s().Settle();
  engine::GameObject* panel = s().In("HomeUI", "SettingsPanel");
  ASSERT_NE(panel, nullptr);
  s().Tap(panel->FindDeep("Music")->Find("Switch"));
  s().Tap(panel->FindDeep("Sound")->Find("Switch"));
  EXPECT_FALSE(SoundManager::Instance()->IsMusicOn());
  EXPECT_FALSE(SoundManager::IsSFXOn());
  EXPECT_TRUE(panel->FindDeep("Music")->FindDeep("Off")->activeInHierarchy());

  // The language list replaces the switches; a language relabels what is shown at once.
  engine::GameObject* title = panel->FindDeep("Panel")->Find("Title/Text");
  const std::string english = TextOf(title);
  s().Tap(panel->FindDeep("Language"));
  ASSERT_TRUE(s().Shown(panel->FindDeep("Languages")));
  s().Tap(panel->FindDeep("Lang_FR"));
  s().Settle();
  EXPECT_EQ(Localization::Instance()->CurrentLanguage(), "FR");
  EXPECT_EQ(TextOf(title), "Paramètres") << english;
  EXPECT_TRUE(s().Shown(panel->FindDeep("Setting")));
  s().Tap(panel->FindDeep("Panel")->Find("Close"));
  EXPECT_EQ(TextOf(s().In("HomeButtons", "Play")->Find("Caption")), "Jouer");

  shell.reset();
  shell = std::make_unique<ShellScene>(dir.File("data"));
  EXPECT_FALSE(SoundManager::Instance()->IsMusicOn());
  EXPECT_FALSE(SoundManager::IsSFXOn());
  s().Tap(s().In("HomeUI", "Settings"));
  s().Settle();
  engine::GameObject* again = s().In("HomeUI", "SettingsPanel");
  EXPECT_TRUE(again->FindDeep("Music")->FindDeep("Off")->activeInHierarchy());
  EXPECT_TRUE(again->FindDeep("Sound")->FindDeep("Off")->activeInHierarchy());
}

TEST_F(HomeShellTest, LinksOpenOnlyThroughTheStandInAndOnlyForAPackageName) {
  s().Tap(s().In("HomeUI", "Settings"));
  s().Settle();
  s().Tap(s().In("HomeUI", "SettingsPanel")->FindDeep("Discord"));
  ASSERT_EQ(s().links->opened.size(), 1u);
  EXPECT_EQ(s().links->opened[0], "https://discord.gg/capshot");
  EXPECT_TRUE(GameLinks::OpenStorePage());
  EXPECT_EQ(s().links->opened.back(), "market://details?id=co.tarvock.capshot");

  struct Bad {
    const char* packageId;
    const char* community;
  };
  for (const Bad& bad :
       {Bad{"co.tarvock.capshot&referrer=x", "http://discord.gg/x"}, Bad{"", "javascript:alert(1)"},
        Bad{"1co.tarvock", ""}, Bad{"co..capshot", "https://a b"}}) {
    SCOPED_TRACE(bad.packageId);
    test::LogCapture log;
    const std::size_t before = s().links->opened.size();
    GameLinks::Configure(bad.packageId, bad.community);
    EXPECT_FALSE(GameLinks::OpenStorePage());
    EXPECT_FALSE(GameLinks::OpenCommunity());
    EXPECT_EQ(s().links->opened.size(), before);
    EXPECT_GE(log.ErrorCount(), 2u);
  }
}

TEST_F(HomeShellTest, DecorBottlesFollowTheChapter) {
  HomeScreenManager* home = HomeScreenManager::Instance();
  engine::GameObject* decor = s().In("HomeScreen", "HomeObjects");
  ASSERT_EQ(decor->children().size(), 1u);
  EXPECT_EQ(decor->children()[0]->transform().position().x, 0);
  EXPECT_EQ(decor->children()[0]->name().rfind("soda", 0), 0u) << decor->children()[0]->name();

  for (int draw = 0; draw < 12; ++draw) {
    home->PlaceDecor(2);
    s().world().RunFrames(1);  // the old ones go at the end of the frame
    std::vector<engine::GameObject*> shown;
    for (engine::GameObject* b : decor->children())
      if (b->IsAlive()) shown.push_back(b);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0]->name().substr(0, 3), shown[1]->name().substr(0, 3));
    for (engine::GameObject* b : shown) {
      const std::string n = b->name();
      EXPECT_TRUE(n.rfind("soda", 0) == 0 || n.rfind("milk", 0) == 0 || n.rfind("coke", 0) == 0) << n;
    }
    EXPECT_EQ(shown[0]->transform().position().x, -2);
    EXPECT_EQ(shown[1]->transform().position().x, 2);
    // Both stand on the stand.
    EXPECT_NEAR(shown[0]->GetComponent<engine::SpriteRenderer>()->bounds().y,
                shown[1]->GetComponent<engine::SpriteRenderer>()->bounds().y, 1e-3);
  }
  // Kinds past the sixth have no bottle: in a far chapter a side may stay empty, never both wrong.
  home->PlaceDecor(40);
  s().world().RunFrames(1);
  std::size_t alive = 0;
  for (engine::GameObject* b : decor->children()) alive += b->IsAlive() ? 1 : 0;
  EXPECT_LE(alive, 2u);
}

// The free gems are paid once, on top of the balance as it stands when the video pays, whichever of
// its two callbacks comes first, and they are saved.
class FreeGemsTest : public HomeShellTest,
                     public ::testing::WithParamInterface<platform::ScriptedAdMediation::RewardOrder> {};

TEST_P(FreeGemsTest, TheRewardAddsTwentyToTheBalanceWhenPaidOnce) {
  s().ads->script.closeAfterSeconds = std::nullopt;  // the player watches until the test closes it
  s().ads->script.rewardOrder = GetParam();
  ASSERT_TRUE(s().world().RunUntil([] { return ISMediation::Instance()->IsRewardedVideoReady(); }, 5));
  CurrencyManager* gems = CurrencyManager::Instance();
  gems->SetValue(CurrencyManager::Type::Gems, 37);
  engine::GameObject* button = s().In("HomeButtons", "FreeGems");
  s().Tap(button);
  ASSERT_EQ(s().ads->rewardedShows, 1);
  EXPECT_FALSE(button->GetComponent<engine::Button>()->IsInteractable());
  // Gems won elsewhere while the video plays are kept.
  gems->SetCurrencyValue(CurrencyManager::Type::Gems, 5);
  s().ads->CloseAd();
  s().Settle(1);
  EXPECT_EQ(gems->GetCurrencyValue(CurrencyManager::Type::Gems), 62);
  // A network that reports again pays nothing more.
  s().ads->ReportRewarded();
  s().ads->ReportRewardedClosed();
  s().Settle(2.5);  // the counter counts up to the new balance
  EXPECT_EQ(gems->GetCurrencyValue(CurrencyManager::Type::Gems), 62);
  EXPECT_EQ(TextOf(s().In("HomeUI", "Gem_Amount")->Find("Amount")), "62");
  // The next video makes the button usable again.
  EXPECT_TRUE(
      s().world().RunUntil([button] { return button->GetComponent<engine::Button>()->IsInteractable(); }, 5));

  shell.reset();
  shell = std::make_unique<ShellScene>(dir.File("data"));
  EXPECT_EQ(CurrencyManager::Instance()->GetCurrencyValue(CurrencyManager::Type::Gems), 62);
}

INSTANTIATE_TEST_SUITE_P(BothOrders, FreeGemsTest,
                         ::testing::Values(platform::ScriptedAdMediation::RewardOrder::RewardThenClose,
                                           platform::ScriptedAdMediation::RewardOrder::CloseThenReward));

TEST_F(HomeShellTest, AVideoClosedEarlyPaysNothing) {
  s().ads->script.rewardOrder = platform::ScriptedAdMediation::RewardOrder::CloseWithoutReward;
  ASSERT_TRUE(s().world().RunUntil([] { return ISMediation::Instance()->IsRewardedVideoReady(); }, 5));
  CurrencyManager::Instance()->SetValue(CurrencyManager::Type::Gems, 37);
  s().Tap(s().In("HomeButtons", "FreeGems"));
  s().Settle(1);
  EXPECT_EQ(CurrencyManager::Instance()->GetCurrencyValue(CurrencyManager::Type::Gems), 37);
}

// The desktop ad card is the topmost thing on screen while it is up: the back key is its alone.
TEST(DesktopAdCardBackKey, ThePressGoesToTheCardAndNothingBehindIt) {
  test::TempDir dir;
  ShellScene s(dir.File("data"), {540, 960, false});
  ASSERT_TRUE(s.world().RunUntil([] { return ISMediation::Instance()->IsRewardedVideoReady(); }, 30));
  s.Tap(s.In("HomeButtons", "FreeGems"));
  auto* sdk = dynamic_cast<platform::DesktopAdMediation*>(&platform::AdMediation::Get());
  ASSERT_NE(sdk, nullptr);
  ASSERT_NE(sdk->card(), nullptr);
  ASSERT_TRUE(sdk->card()->IsOpen());
  s.Back();
  EXPECT_FALSE(s.Shown(s.In("HomeUI", "Exit")));
  EXPECT_TRUE(s.Shown(s.In("HomeScreen", "HomeButtons")));
}

}  // namespace

namespace {

using namespace capshot;

TEST(RatePanel, StarsThankOnceRatedAndFiveStarsOpenTheStorePage) {
  test::TempDir dir;
  test::ShellScene s(dir.File("data"));
  s.Tap(s.In("HomeButtons", "Play"));
  ASSERT_TRUE(s.world().RunUntil(
      [] { return InGameManager::Instance() && InGameManager::Instance()->GameStart(); }, 10));
  GameController* c = s.Find("PlayScreen")->GetComponent<GameController>();
  engine::GameObject* rate = c->objUIRate;
  auto open = [&] {
    c->OnHideRate();
    c->OnShowRate();
    s.Settle();
  };
  engine::GameObject* thanks = rate->FindDeep("Thankyou");
  auto star = [&](int p) { return rate->FindDeep("Star" + std::to_string(p)); };

  open();
  s.Tap(star(2));
  EXPECT_FALSE(s.Shown(thanks));  // three stars: asked once more
  for (int p = 0; p < 5; ++p) EXPECT_EQ(star(p)->GetComponent<engine::Image>()->color().r<0.5f, p> 2) << p;
  s.Tap(star(1));
  EXPECT_TRUE(s.Shown(thanks));
  EXPECT_TRUE(s.links->opened.empty());

  open();
  EXPECT_FALSE(s.Shown(thanks));
  s.Tap(star(0));
  EXPECT_TRUE(s.Shown(thanks));  // one star thanks at once

  open();
  s.Tap(star(4));
  EXPECT_TRUE(s.Shown(thanks));
  ASSERT_EQ(s.links->opened.size(), 1u);
  EXPECT_EQ(s.links->opened[0], "market://details?id=co.tarvock.capshot");
  s.Tap(thanks->FindDeep("Ok"));
  EXPECT_FALSE(rate->activeSelf());
}

}  // namespace
