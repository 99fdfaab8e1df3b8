// One headless frame of a scene with 200 sprites, drawn and not drawn, side by side.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

namespace {

void BM_HeadlessFrame200Sprites(benchmark::State& state) {
  const bool rendering = state.range(0) != 0;
  const bool rotated = state.range(1) != 0;
  engine::World world;
  world.screen() = {540, 960};
  // Runtime pictures keep the benchmark free of files; SVG art costs the same once rasterised.
  auto picture = std::make_shared<engine::RgbaImage>(64, 64, engine::Color{1, 0.6f, 0.2f, 1});
  engine::Renderer& renderer = world.AddSystem(engine::Renderer::CreateHeadless(world));
  renderer.SetRenderingEnabled(rendering);
  auto* camera = world.scene().CreateObject("camera")->AddComponent<engine::Camera>();
  camera->SetOrthographicSize(6);
  auto gradient = engine::Material::Gradient({1, 1, 1, 1}, {0.4f, 0.6f, 1, 1});
  for (int i = 0; i < 200; ++i) {
    engine::GameObject* o = world.scene().CreateObject("sprite" + std::to_string(i));
    o->transform().SetPosition(
        {-3.0f + static_cast<float>(i % 20) * 0.3f, -5.0f + static_cast<float>(i / 20), 0});
    if (rotated) o->transform().SetRotationZ(static_cast<float>(i * 7 % 360));
    auto* sr = o->AddComponent<engine::SpriteRenderer>();
    sr->SetSprite(engine::Sprite::FromImage(picture));
    sr->SetSize({0.6f, 0.6f});
    sr->SetSortingOrder(i % 5);
    if (i % 3 == 0) sr->SetSharedMaterial(gradient);
  }
  world.RunFrame(1.0 / 60);
  for (auto _ : state) world.RunFrame(1.0 / 60);
  state.SetLabel(std::string(rendering ? "rendering on" : "rendering off") +
                 (rotated ? ", rotated" : ", upright"));
}
// Args: rendering on/off, sprites rotated (triangles) or upright (plain copies where possible).
BENCHMARK(BM_HeadlessFrame200Sprites)
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
