#pragma once

#include "engine/core/Component.h"
#include "engine/tasks/TaskId.h"

namespace engine {
class ParticleSystem;
}

namespace capshot {

// How finely the noise field is sampled; the engine's particles have one noise of their own, so
// the setting is kept for the scene and its writer.
enum class ParticleSystemNoiseQuality { Low, Medium, High };

// Decor of the gate laser: the sparks' noise strength follows the clock from 0 to 3 and back, for ever.
class LaserNoiseParticle : public engine::Component {
 public:
  static constexpr float kMaxNoise = 3.0f;

  // Authored.
  engine::ParticleSystem* system = nullptr;
  ParticleSystemNoiseQuality quality = ParticleSystemNoiseQuality::High;
  float noisevar = 0;

 protected:
  void OnEnable() override;

 private:
  void ApplyNoise();

  engine::TaskId noiseTask_ = 0;
};

}  // namespace capshot
