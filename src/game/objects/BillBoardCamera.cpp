#include "game/objects/BillBoardCamera.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "game/core/Logger.h"

namespace capshot {

namespace {

constexpr const char* kTag = "[BillBoard]";

// The one effects texture of a world, shared by every effects camera and billboard in it.
struct SharedParticleTexture {
  std::shared_ptr<engine::RenderTexture> texture;
};

void SetLayerInTree(engine::GameObject& object, int layer) {
  object.SetLayer(layer);
  for (engine::GameObject* child : object.children()) SetLayerInTree(*child, layer);
}

}  // namespace

std::shared_ptr<engine::RenderTexture> BillBoardCamera::ParticleTexture() {
  return ParticleTexture(engine::World::Current());
}

std::shared_ptr<engine::RenderTexture> BillBoardCamera::ParticleTexture(engine::World& world) {
  SharedParticleTexture* shared = world.FindPlainSingleton<SharedParticleTexture>();
  if (!shared) shared = &world.EmplacePlainSingleton<SharedParticleTexture>();
  if (!shared->texture) {
    const int width = world.screen().width;
    const int side = TextureSizeFor(width);
    shared->texture = std::make_shared<engine::RenderTexture>(side, side, DepthBitsFor(width));
  }
  return shared->texture;
}

std::string BillBoardCamera::EffectTemplateName(const std::string& effect) {
  std::string path = PARTICLE_PATH;
  return path.replace(path.find("{0}"), 3, effect);
}

void BillBoardCamera::Awake() {
  const std::shared_ptr<engine::RenderTexture> texture = ParticleTexture(world());
  if (currentCamera) currentCamera->SetTargetTexture(texture);
  if (material)
    material->SetTexture(engine::Material::kMainTexture, engine::Sprite::FromRenderTexture(texture));
}

void BillBoardCamera::RandomNewBillboardScreen(std::function<void()> callbackDone) {
  if (IsLoading()) return;
  if (effects.empty()) {
    Logger::Error("no billboard effects to show", kTag, &gameObject());
    if (callbackDone) callbackDone();
    return;
  }
  const int next = curEffectIndex + 1;
  curEffectIndex = next >= 0 && next < static_cast<int>(effects.size()) ? next : 0;
  if (engine::GameObject* shown = currenctEffectOBJ.get()) shown->scene().Destroy(shown);
  currenctEffectOBJ = nullptr;
  // The task is the load's only state: when it ends, however it ends, the next request may start one.
  loadTask_ = StartTask(LoadEffect(effects[static_cast<size_t>(curEffectIndex)], std::move(callbackDone)));
}

engine::Task BillBoardCamera::LoadEffect(std::string effect, std::function<void()> callbackDone) {
  // Templates are made in code, so there is nothing to read: the effect appears on the next frame,
  // as an asset loaded in the background would.
  co_await engine::NextFrame();
  const std::string name = EffectTemplateName(effect);
  engine::GameObject* made = nullptr;
  if (!world().templates().Has(name))
    Logger::Error("no effect template \"" + name + "\"", kTag, &gameObject());
  else if (!(made = world().Instantiate(name, effectParent)))
    Logger::Error("effect \"" + name + "\" could not be made", kTag, &gameObject());
  if (made) {
    if (effectParent) made->transform().SetLocalPosition({0, 0, 0});
    SetLayerInTree(*made, kEffectsLayer);
    // Seeded from a stream of their own: an effect that plays on through the next level must not
    // shift the seeds the level's own particles (spilt liquids that give powers) take.
    for (auto* particles : made->GetComponentsInChildren<engine::ParticleSystem>(true))
      particles->SetRandomSeed(world().random().Stream(kRandomStream).NextU32());
    currenctEffectOBJ = made;
  }
  // The renderer lets go of textures nothing draws any more on its own.
  // Finished before the callback, so a callback may ask for the next effect at once.
  loadTask_ = 0;
  if (callbackDone) callbackDone();
}

}  // namespace capshot
