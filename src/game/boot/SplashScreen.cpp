/*
 * Builds the splash overlay and plays it as one coroutine that follows the boot flag. Awake and
 * Start make the logos transparent, then FadeIn shows them, waits for boot, fades the sub-logo,
 * shows the banner and destroys the object. Boot's IsSplashScreen flag carries the fact that the
 * splash has run over to the next instance, whose Start then takes the short way out.
 */
#include "game/boot/SplashScreen.h"

#include <algorithm>

#include "engine/tasks/Awaitables.h"
#include "engine/ui/Canvas.h"
#include "game/ads/ISMediation.h"
#include "game/boot/Boot.h"
#include "game/ui/UiKit.h"

namespace capshot {

namespace {
// False also while no Boot exists, so the splash keeps waiting in that case.
bool Loaded() {
  const Boot* boot = Boot::Instance();
  return boot && boot->IsBootLoaded();
}
}  // namespace

SplashScreen* SplashScreen::Build(engine::World& world) {
  engine::Scene& scene = world.scene();
  scene.BeginConstruction();
  auto* canvas = scene.CreateObject("SplashScreen")->AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(kSortingOrder);
  engine::GameObject* root = &canvas->gameObject();
  auto* splash = root->AddComponent<SplashScreen>();

  // The sky covers the whole window at any shape; it takes every press meant for what lies under it.
  engine::Image* sky = ui::Picture(root, "Background", kBackgroundArt, {{1080, 1920}});
  sky->rectTransform()->Stretch();
  sky->SetRaycastTarget(true);
  engine::Image* logo = ui::Picture(root, "Logo", kLogoArt, {{900, 900}, {0, 160}});
  logo->SetPreserveAspect(true);
  logo->SetRaycastTarget(false);
  engine::Image* stars = ui::Picture(root, "Sublogo", kSublogoArt, {{420, 120}, {0, -400}});
  stars->SetPreserveAspect(true);
  stars->SetRaycastTarget(false);

  // The references are set before construction ends, since Awake already uses the logos.
  splash->background = sky;
  splash->logo = logo;
  splash->sublogo = stars;
  scene.EndConstruction();
  return splash;
}

// Accepts null because the sub-logo may be absent. Only alpha changes; the image keeps its tint.
void SplashScreen::SetAlpha(engine::Image* image, float alpha) {
  if (!image) return;
  engine::Color c = image->color();
  c.a = alpha;
  image->SetColor(c);
}

void SplashScreen::Awake() {
  SetAlpha(logo.get(), 0);
  SetAlpha(sublogo.get(), 0);
}

void SplashScreen::ShowBanner() {
  ISMediation* ads = ISMediation::Instance();
  if (!ads) return;
  ads->ShowBanner();
  ads->OnCheckBanner();
}

void SplashScreen::Start() {
  const Boot* boot = Boot::Instance();
  // Both flags are needed: with boot done but no splash completed yet, the full sequence still
  // plays.
  if (boot && boot->IsBootLoaded() && boot->IsSplashScreen) {
    ShowBanner();
    gameObject().scene().Destroy(&gameObject());
    return;
  }
  for (engine::Image* image : {background.get(), logo.get(), sublogo.get()})
    if (image) image->gameObject().SetActive(true);
  SetAlpha(logo.get(), 0);
  SetAlpha(sublogo.get(), 0);
  StartTask(FadeIn());
}

engine::Task SplashScreen::Fade(float from, float to, double seconds, bool withLogo) {
  const double start = world().time().unscaledTime;
  for (;;) {
    const double t =
        seconds > 0 ? std::clamp((world().time().unscaledTime - start) / seconds, 0.0, 1.0) : 1.0;
    const float alpha = from + (to - from) * static_cast<float>(t);
    if (withLogo) SetAlpha(logo.get(), alpha);
    SetAlpha(sublogo.get(), alpha);
    if (t >= 1) co_return;
    co_await engine::NextFrame();
  }
}

engine::Task SplashScreen::FadeIn() {
  co_await Fade(0, 1, fadingTime, true);
  co_await engine::Until([] { return Loaded(); });
  // Holds the picture once more after boot. With the default fadingTime and boot done at 3.5
  // seconds, the sub-logo starts fading at about 4.5 and the overlay goes at about 5.6.
  co_await engine::RealSeconds(fadingTime);
  co_await Fade(1, 0, kSublogoFadeSeconds, false);
  co_await engine::Until([] { return Loaded(); });
  // Set only when the fades are over, so a splash built later skips them.
  if (Boot* boot = Boot::Instance()) boot->IsSplashScreen = true;
  ShowBanner();
  co_await engine::RealSeconds(kRemoveDelaySeconds);
  // Kept as the last step, since nothing of this component may be used afterwards.
  gameObject().scene().Destroy(&gameObject());
}

}  // namespace capshot
