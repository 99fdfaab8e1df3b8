#include "game/objects/LaserNoiseParticle.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"

namespace capshot {

void LaserNoiseParticle::OnEnable() {
  if (!system) system = GetComponent<engine::ParticleSystem>();
  // The task stops when the laser is switched off; it starts again here when it comes back.
  StartTask([](LaserNoiseParticle* self) -> engine::Task {
    for (;;) {
      const float phase = static_cast<float>(std::fmod(self->world().time().time, 2.0 * kMaxNoise));
      self->noisevar = phase <= kMaxNoise ? phase : 2 * kMaxNoise - phase;
      if (self->system && self->system->IsAlive()) {
        self->system->noise.enabled = true;
        self->system->noise.strength = self->noisevar;
      }
      co_await engine::NextFrame();
    }
  }(this));
}

}  // namespace capshot
