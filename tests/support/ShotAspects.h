// What the screenshot suites share: the two aspect ratios every screen is shot at, and the folder the
// shots go to ($CAPSHOT_SHOTS_DIR, which scripts/shots sets, else a folder of the suite's own).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UiKit.h"

namespace capshot::test {

struct ShotAspect {
  int width, height;
  const char* name;
};

inline std::filesystem::path ShotsDir(const std::string& fallbackFolder) {
  const char* env = std::getenv("CAPSHOT_SHOTS_DIR");
  std::filesystem::path dir =
      env && *env ? std::filesystem::path(env) : std::filesystem::temp_directory_path() / fallbackFolder;
  std::filesystem::create_directories(dir);
  return dir;
}

// Draws the world's frame as it is now and writes it to `file`; frames go back to not being drawn.
inline void SaveShot(engine::World& world, const std::filesystem::path& file) {
  engine::Canvas::ForceUpdateCanvases();
  auto* renderer = world.GetSystem<engine::Renderer>();
  ASSERT_NE(renderer, nullptr);
  renderer->SetRenderingEnabled(true);
  renderer->DrawNow();
  EXPECT_TRUE(renderer->Capture().SavePng(file.string()));
  renderer->SetRenderingEnabled(false);
  EXPECT_TRUE(std::filesystem::exists(file)) << file;
}

// Every button under `top` lies inside its canvas and overlaps no other; returns how many there are.
inline size_t ExpectButtonsOnScreenApart(engine::GameObject* top) {
  auto* canvas = top ? top->GetComponentInParent<engine::Canvas>() : nullptr;
  EXPECT_NE(canvas, nullptr);
  if (!canvas) return 0;
  engine::Canvas::ForceUpdateCanvases();
  const engine::Vec2 half = canvas->size() * 0.5f;
  std::vector<std::pair<std::string, engine::Rect>> buttons;
  for (engine::Button* b : top->GetComponentsInChildren<engine::Button>()) {
    const engine::Rect r = ui::CanvasRect(*b->gameObject().GetComponent<engine::RectTransform>());
    EXPECT_GE(r.x, -half.x - 0.5f) << b->gameObject().name();
    EXPECT_LE(r.x + r.width, half.x + 0.5f) << b->gameObject().name();
    EXPECT_GE(r.y, -half.y - 0.5f) << b->gameObject().name();
    EXPECT_LE(r.y + r.height, half.y + 0.5f) << b->gameObject().name();
    for (const auto& [other, o] : buttons)
      EXPECT_FALSE(ui::Overlaps(r, o)) << b->gameObject().name() << " over " << other;
    buttons.emplace_back(b->gameObject().name(), r);
  }
  return buttons.size();
}

}  // namespace capshot::test
