// The splash over the boot and the services' notice popup, in a world of their own.
#include "game/boot/SplashScreen.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/boot/Boot.h"
#include "game/boot/BootLoaded.h"
#include "game/boot/TarvockPopUp.h"
#include "game/core/Utils.h"
#include "game/progress/Constant.h"
#include "game/progress/Define.h"
#include "game/services/ServicesTestKit.h"
#include "platform/device/DeviceFacts.h"
#include "platform/device/ScriptedDeviceFacts.h"
#include "support/Pump.h"
#include "support/TempDir.h"

namespace capshot::test {
namespace {

// Runs the splash against a real boot that finishes offline, then the notice popup with no boot at
// all. The splash test follows the logo's fade, waits for the boot to load and then for the splash
// to destroy itself, comparing the time between the two with the splash's own fading time. The
// popup test switches between the two panels and closes each through its cancel button.
class SplashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameInfoLoadResult dev = GameInfo::Load(kDevSettings, [](const char*) -> const char* { return nullptr; });
    ASSERT_TRUE(dev.ok) << dev.error;
    info_ = dev.info;
    info_.apiURL = Utils::EncodeBase64("http://127.0.0.1:" + std::to_string(DeadPort()) + "/");
    platform::DeviceFacts::Install(std::make_unique<platform::ScriptedDeviceFacts>()).networkReachable =
        false;
  }
  // The boot applies its configuration to these process-wide statics, so they are put back for the
  // next test.
  void TearDown() override {
    Constant::ResetSwitches();
    Define::DEFINE_MINIMUMLEVEL_SHOWING_ADS = 1;
  }
  engine::World& world() { return game_.world(); }

  TempDir dir_;
  ServicesWorld game_{dir_.path()};
  GameInfo info_;
};

TEST_F(SplashTest, TheLogoFadesInOnUnscaledTimeTheSplashOutlastsTheBootAndThenGoes) {
  Boot::Build(world(), info_);
  SplashScreen* splash = SplashScreen::Build(world());
  // The splash destroys itself during the test. This reference turns false when that happens,
  // which a raw pointer could not show, and the fading time is copied now because it is needed
  // after the splash is gone.
  engine::Ref<SplashScreen> alive = splash;
  const double fadingTime = splash->fadingTime;
  engine::Image* logo = splash->logo.get();
  engine::Image* sublogo = splash->sublogo.get();
  ASSERT_NE(logo, nullptr);
  EXPECT_FLOAT_EQ(logo->color().a, 0);
  // A stopped game clock does not hold the splash.
  world().time().timeScale = 0;
  // Thirty frames land near the middle of the fade, hence the wide range from 0.3 to 0.7. The 35
  // that follow carry it past the end, where alpha stays at exactly 1.
  world().RunFrames(30);
  EXPECT_GT(logo->color().a, 0.3f);
  EXPECT_LT(logo->color().a, 0.7f);
  world().RunFrames(35);
  EXPECT_FLOAT_EQ(logo->color().a, 1);
  EXPECT_FLOAT_EQ(sublogo->color().a, 1);

  ASSERT_TRUE(PumpUntil(
      world(), [] { return IsBootLoaded(); }, 20));
  const double loadedAt = world().time().unscaledTime;
  EXPECT_TRUE(alive);
  // The flag reads the opposite of its name: false while the splash is still up, true once it has
  // gone.
  EXPECT_FALSE(Boot::Instance()->IsSplashScreen);
  ASSERT_TRUE(PumpUntil(
      world(), [&alive] { return !alive; }, 20));
  // The logo's hold, the sub-logo's fade and the last tenth of a second.
  EXPECT_GE(world().time().unscaledTime - loadedAt, fadingTime + 1 + 0.1 - 1e-6);
  EXPECT_TRUE(Boot::Instance()->IsSplashScreen);
}

TEST_F(SplashTest, TheNoticePopupShowsOnePanelAtATimeAndItsButtonsCloseIt) {
  TarvockPopUp* popup = TarvockPopUp::Build(world());
  world().RunFrame(1.0 / 60);
  ASSERT_TRUE(popup->_panel && popup->_panelErrorFB);
  EXPECT_FALSE(popup->_panel->activeSelf());
  EXPECT_FALSE(popup->_panelErrorFB->activeSelf());

  popup->OnShow();
  EXPECT_TRUE(popup->_panel->activeSelf());
  EXPECT_FALSE(popup->_panelErrorFB->activeSelf());
  // There is no OnClose in between, so showing the second panel must itself hide the first.
  popup->OnShowErrorFB();
  EXPECT_FALSE(popup->_panel->activeSelf());
  EXPECT_TRUE(popup->_panelErrorFB->activeSelf());
  // Invoking the click event runs the handler directly, with no pointer or layout involved.
  popup->_btnCancelErrorFB->onClick().Invoke();
  EXPECT_FALSE(popup->_panelErrorFB->activeSelf());

  popup->OnShow();
  popup->_btnCancel->onClick().Invoke();
  EXPECT_FALSE(popup->_panel->activeSelf());
  EXPECT_FALSE(popup->_panelErrorFB->activeSelf());
}

}  // namespace
}  // namespace capshot::test
