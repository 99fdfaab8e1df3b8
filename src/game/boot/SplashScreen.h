#pragma once

#include "engine/core/Engine.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Image.h"

namespace capshot {

// The overlay that covers the screen until boot has finished: the background, the logo fading in,
// and the sub-logo fading out again once boot is done. Then it shows the banner, runs the start-up
// interstitial rule and goes. Built again after boot (the splash has run once), it goes at once
// and only shows the banner. All fades run on unscaled time.
class SplashScreen : public engine::Component {
 public:
  static constexpr const char* kLogoArt = "app/logo";
  static constexpr const char* kSublogoArt = "app/logo_stars";
  static constexpr const char* kBackgroundArt = "backgrounds/splash";
  static constexpr int kSortingOrder = 900;  // above every screen
  static constexpr double kSublogoFadeSeconds = 1;
  static constexpr double kRemoveDelaySeconds = 0.1;

  // Authored.
  engine::Ref<engine::Image> logo;
  engine::Ref<engine::Image> background;
  engine::Ref<engine::Image> sublogo;  // may be absent
  float fadingTime = 1.0f;

  // The overlay on a canvas of its own, drawn above every screen.
  static SplashScreen* Build(engine::World& world);

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Task FadeIn();
  engine::Task Fade(float from, float to, double seconds, bool withLogo);
  void SetAlpha(engine::Image* image, float alpha);
  void ShowBanner();
};

}  // namespace capshot
