#pragma once

#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Singleton.h"
#include "engine/core/Template.h"

namespace engine {
class RectTransform;
}

namespace capshot {

class GemAmount;

// One flyer: scatters a little from where it starts, then flies to its target and reports what it
// carries, once. A flight that stops early (a new Fly, a pause of the application, the flyer hidden)
// reports at once, so what it carries always arrives.
class AutoFlyItem : public engine::Component {
 public:
  using Done = std::function<void(unsigned cash, AutoFlyItem* item)>;

  float randomDistance = 1;  // canvas units of the scatter, either way in x and in y
  float timer = 1;           // seconds of a whole flight
  engine::RectTransform* rect = nullptr;
  engine::Vec2 from;
  engine::Vec2 to;
  unsigned cash = 0;
  Done callbackDone;

  // Places the flyer at `from`; the flight runs while the flyer is active.
  void Fly(engine::Vec2 fromPos, engine::Vec2 toPos, unsigned cost, Done done);
  bool flying() const { return flying_; }

  // Ease-out e(t) = (t - 1)^3 + 1 and ease-in t^3 of the two legs.
  static float EaseOut(float t) { return (t - 1) * (t - 1) * (t - 1) + 1; }
  static float EaseIn(float t) { return t * t * t; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;

 private:
  engine::Task Flight();
  void Place(engine::Vec2 p);
  // Ends the flight and reports; nothing when no flight waits to report.
  void Arrive();
  bool flying_ = false;
  bool taskRunning_ = false;
  engine::TaskId task_{};
};

// Coin flyers on a canvas of their own, over every screen: a payout split over `totalFlyer` flyers
// from a point of the screen to the gem counter, which counts each share in as it lands.
class FlyerManager : public engine::SingletonSceneBehavior<FlyerManager> {
 public:
  static constexpr int kPoolSize = 8;

  int totalFlyer = 5;
  engine::RectTransform* canvasRect = nullptr;
  engine::GameObject* CashHUD = nullptr;  // the counter flown to when SpawnAt names none
  engine::Template flyerTemplate;

  // From a point of the viewport (0..1 in x and y, y up) to CashHUD.
  void SpawnAt(engine::Vec2 viewportPos, unsigned totalCash);
  // To the given gem counter; each landing share is released on it (GemAmount::Hold).
  void SpawnAt(engine::Vec2 viewportPos, unsigned totalCash, engine::GameObject* hud);
  // A point of the canvas (its centre at 0, 0) as a viewport point.
  engine::Vec2 CanvasToViewport(engine::Vec2 canvasPoint) const;

  void OnReachDestination(unsigned cash, AutoFlyItem* item);

  size_t IdleCount() const { return idle_.size(); }
  size_t FlyingCount() const { return busy_.size(); }
  // Shares not yet handed to a flyer (a spawn gives out one a frame).
  unsigned Unspawned() const;

 protected:
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnDisable() override;

 private:
  struct Job {
    int id = 0;
    engine::Vec2 from, to;
    unsigned total = 0;
    unsigned handedOut = 0;
    int flyersLeft = 0;
    engine::Ref<GemAmount> counter;
  };

  engine::Task SpawnTask(int jobId);
  engine::Vec2 Size() const;
  AutoFlyItem* Take();
  void BuildPool();
  // Gives a share to the job's counter.
  static void Land(const engine::Ref<GemAmount>& counter, unsigned cash);
  // Lands every share not yet handed out.
  void LandUnspawned();
  Job* FindJob(int id);

  std::vector<engine::Ref<AutoFlyItem>> idle_;
  std::vector<engine::Ref<AutoFlyItem>> busy_;
  std::vector<Job> jobs_;
  int nextJob_ = 1;
  bool poolBuilt_ = false;
};

}  // namespace capshot
