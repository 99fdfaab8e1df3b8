#include "game/objects/LaserNoiseParticle.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"

namespace capshot {

void LaserNoiseParticle::ApplyNoise() {
  const float phase = static_cast<float>(std::fmod(world().time().time, 2.0 * kMaxNoise));
  noisevar = phase <= kMaxNoise ? phase : 2 * kMaxNoise - phase;
  if (system && system->IsAlive()) {
    system->noise.enabled = true;
    system->noise.strength = noisevar;
  }
}

void LaserNoiseParticle::OnEnable() {
  if (!system) system = GetComponent<engine::ParticleSystem>();
  // The task pauses while the laser is switched off; coming back, the noise follows the clock at once.
  if (IsTaskRunning(noiseTask_)) {
    ApplyNoise();
    return;
  }
  noiseTask_ = StartTask([](LaserNoiseParticle* self) -> engine::Task {
    for (;;) {
      self->ApplyNoise();
      co_await engine::NextFrame();
    }
  }(this));
}

}  // namespace capshot
