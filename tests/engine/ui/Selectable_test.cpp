// Whether a button can be pressed: its own flag and the canvas groups above it. The groups' answer is
// kept between frames, so every change that could alter it must be seen at once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
namespace {

TEST(SelectableTest, SeesEveryChangeOfTheGroupsAboveItAtOnce) {
  World world;
  Scene& scene = world.scene();
  GameObject* panel = scene.CreateObject("panel");
  GameObject* row = scene.CreateObject("row", panel);
  GameObject* other = scene.CreateObject("other");
  auto* button = scene.CreateObject("button", row)->AddComponent<Button>();
  auto* group = panel->AddComponent<CanvasGroup>();
  world.RunFrame(1.0 / 60);

  struct Step {
    const char* what;
    std::function<void()> change;
    bool interactable;
  };
  const std::vector<Step> steps = {
      {"nothing changed", [] {}, true},
      {"group off", [&] { group->SetInteractable(false); }, false},
      {"the same again", [&] { group->SetInteractable(false); }, false},
      {"group disabled", [&] { group->SetEnabled(false); }, true},
      {"group enabled", [&] { group->SetEnabled(true); }, false},
      {"a group between that ignores those above",
       [&] { row->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true); }, true},
      {"it listens again", [&] { row->GetComponent<CanvasGroup>()->SetIgnoreParentGroups(false); }, false},
      {"the group between destroyed", [&] { scene.Destroy(row->GetComponent<CanvasGroup>()); }, false},
      {"moved out from under the panel", [&] { button->transform().SetParent(&other->transform()); }, true},
      {"a closed group on its new parent",
       [&] { other->AddComponent<CanvasGroup>()->SetInteractable(false); }, false},
      {"back under the closed panel", [&] { button->transform().SetParent(&row->transform()); }, false},
      {"its own flag off", [&] { button->SetInteractable(false); }, false},
  };
  for (const Step& step : steps) {
    // Asked before the change as well, so a stale answer would show.
    (void)button->IsInteractable();
    step.change();
    EXPECT_EQ(button->IsInteractable(), step.interactable) << step.what;
    world.RunFrame(1.0 / 60);
    EXPECT_EQ(button->IsInteractable(), step.interactable) << step.what << ", a frame later";
  }
}

}  // namespace
}  // namespace engine
