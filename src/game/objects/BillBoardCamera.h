#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Singleton.h"

namespace engine {
class Camera;
class Material;
class RenderTexture;
}  // namespace engine

namespace capshot {

// The effects camera: draws the effect shown (a particle template, far from the level on a layer of
// its own) into one shared texture, which every billboard shows through the billboard material.
class BillBoardCamera : public engine::SingletonSceneBehavior<BillBoardCamera> {
 public:
  static constexpr int TEX_SIZE = 512;
  static constexpr int TEX_SIZE_SMALL = 256;
  // Screens wider than this get the large texture.
  static constexpr int kSmallScreenWidth = 650;
  static constexpr const char* PARTICLE_PATH = "Particles/{0}";
  // The layer effects are drawn on: the effects camera sees only it, the level camera never.
  static constexpr int kEffectsLayer = 8;
  static constexpr const char* kRandomStream = "billboard";

  // Authored.
  engine::Camera* currentCamera = nullptr;
  engine::GameObject* effectParent = nullptr;
  std::shared_ptr<engine::Material> material;
  std::vector<std::string> effects;

  int curEffectIndex = -1;
  engine::Ref<engine::GameObject> currenctEffectOBJ;

  // The texture the effects are drawn into, made the first time it is asked for in this world, at the
  // size the screen of that moment calls for.
  static std::shared_ptr<engine::RenderTexture> ParticleTexture();
  static std::shared_ptr<engine::RenderTexture> ParticleTexture(engine::World& world);
  static int TextureSizeFor(int screenWidth) {
    return screenWidth > kSmallScreenWidth ? TEX_SIZE : TEX_SIZE_SMALL;
  }
  static int DepthBitsFor(int screenWidth) { return screenWidth > kSmallScreenWidth ? 24 : 16; }
  // "Particles/sparkles" for "sparkles".
  static std::string EffectTemplateName(const std::string& effect);

  // Replaces the effect shown with the next one of `effects` (from the first, after the last), then
  // calls `callbackDone`. Ignored while a replacement is under way. With no effects, or when the
  // effect's template cannot be made, the error is logged, nothing is shown, and `callbackDone` still
  // comes, so whoever waits on it goes on.
  void RandomNewBillboardScreen(std::function<void()> callbackDone = nullptr);
  bool IsLoading() const { return loadTask_ != 0 && IsTaskRunning(loadTask_); }

 protected:
  void Awake() override;

 private:
  engine::Task LoadEffect(std::string effect, std::function<void()> callbackDone);
  engine::TaskId loadTask_ = 0;
};

}  // namespace capshot
