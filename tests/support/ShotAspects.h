// What the screenshot suites share: the two aspect ratios every screen is shot at, and the folder the
// shots go to ($CAPSHOT_SHOTS_DIR, which scripts/shots sets, else a folder of the suite's own).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"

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

}  // namespace capshot::test
