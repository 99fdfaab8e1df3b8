#include "game/screens/TutorialOverlay.h"

#include <cmath>
#include <limits>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/objects/ForceController.h"
#include "game/objects/StarObject.h"
#include "game/play/InGameManager.h"
#include "game/ui/UiKit.h"

namespace capshot {

namespace {

constexpr float kStep = 20;          // canvas units between the banner heights tried
constexpr float kClearance = 24;     // kept between the banner and a pickup or a bottle
constexpr float kAimHeight = 0.62f;  // where on the bottle's height the fingertip goes

engine::Rect Inflated(engine::Rect r, float by) {
  return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

// The bottle's drawn body (the sprite on its root), or nothing when it has none.
std::optional<engine::Rect> BodyBounds(const ForceController& force) {
  if (auto* sprite = force.gameObject().GetComponent<engine::SpriteRenderer>()) return sprite->bounds();
  return std::nullopt;
}

}  // namespace

void TutorialOverlay::OnEnable() {
  placed_ = false;
  aimX_.reset();
}

void TutorialOverlay::LateUpdate() {
  // The level is laid out and the camera on it only once loading is over.
  if (!manager || manager->IsLoading() || !manager->GameStart()) return;
  if (!placed_) PlaceBanner();
  PlaceHand();
}

void TutorialOverlay::PlaceBanner() {
  auto* canvas = gameObject().GetComponentInParent<engine::Canvas>();
  engine::Camera* camera = engine::Camera::Main();
  if (!banner || !canvas || !camera) return;
  placed_ = true;
  engine::Canvas::ForceUpdateCanvases();

  std::vector<engine::Rect> pickups;
  for (const auto& star : manager->Built().stars())
    if (StarObject* s = star.get(); s && s->gameObject().activeInHierarchy())
      for (auto* sprite : s->gameObject().GetComponentsInChildren<engine::SpriteRenderer>())
        pickups.push_back(Inflated(ui::WorldToCanvasRect(sprite->bounds(), *camera, *canvas), kClearance));
  // The banner stays above every bottle.
  float lowest = -canvas->size().y / 2;
  for (const auto& f : manager->listForce())
    if (ForceController* force = f.get())
      if (auto body = BodyBounds(*force)) {
        const engine::Rect r = ui::WorldToCanvasRect(*body, *camera, *canvas);
        lowest = std::max(lowest, r.y + r.height + kClearance);
      }

  const engine::Rect now = ui::CanvasRect(*banner);
  const float half = now.height / 2;
  const float centreNow = now.y + half;
  const float highest = canvas->size().y / 2 - topMargin - half;
  // From the top down, the first height where no pickup is crossed; else the one crossing fewest.
  float best = highest;
  size_t fewest = std::numeric_limits<size_t>::max();
  for (float y = highest; y - half >= lowest || y == highest; y -= kStep) {
    const engine::Rect at{now.x, y - half, now.width, now.height};
    size_t crossed = 0;
    for (const engine::Rect& p : pickups) crossed += ui::Overlaps(at, p) ? 1 : 0;
    if (crossed < fewest) {
      fewest = crossed;
      best = y;
    }
    if (crossed == 0) break;
  }
  engine::Vec3 p = banner->transform().position();
  banner->transform().SetPosition({p.x, p.y + (best - centreNow), p.z});
}

void TutorialOverlay::PlaceHand() {
  auto* canvas = gameObject().GetComponentInParent<engine::Canvas>();
  engine::Camera* camera = engine::Camera::Main();
  if (!hand || !canvas || !camera) return;
  ForceController* target = nullptr;
  float nearest = std::numeric_limits<float>::max();
  for (const auto& f : manager->listForce()) {
    ForceController* force = f.get();
    if (!force || !force->gameObject().activeInHierarchy()) continue;
    if (aimX_) {
      const float d = std::fabs(force->transform().position().x - *aimX_);
      if (d < nearest) {
        nearest = d;
        target = force;
      }
    } else if (!force->IsShooted()) {
      target = force;
      break;
    }
  }
  hand->gameObject().SetActive(target != nullptr);
  if (!target) return;
  auto body = BodyBounds(*target);
  // The upper body: the face on the lower part stays in view.
  const engine::Vec2 aim = body ? engine::Vec2{body->Center().x, body->y + body->height * kAimHeight}
                                : target->transform().position().xy();
  const engine::Vec2 at = ui::WorldToCanvasPoint(aim, *camera, *canvas);
  const engine::Vec2 size = hand->size();
  const engine::Vec3 p = hand->transform().position();
  hand->transform().SetPosition({at.x - fingertip.x * size.x, at.y - fingertip.y * size.y, p.z});
}

}  // namespace capshot
