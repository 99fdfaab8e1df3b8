/*
 * Creates a ThemeManager object with one hidden child per theme id, as world sprites in Build or
 * as stretched canvas images in BuildUI. Both append the children to _listTheme in id order, so a
 * theme's id is also its place in that list. Each does its work between BeginConstruction and
 * EndConstruction, so an early return added in between would leave the scene's construction open.
 */
#include "game/screens/ThemeDecor.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/looks/ThemeManager.h"
#include "game/objects/CameraScale.h"

namespace capshot {

// Id 3 gives "backgrounds/theme_03", 20 characters, well within the buffer; a longer folder name
// must still fit in 31.
std::string ThemeDecor::ThemeArt(int themeID) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "backgrounds/theme_%02d", themeID);
  return buffer;
}

ThemeManager* ThemeDecor::Build(engine::Scene& scene, engine::GameObject* parent, float height,
                                bool isShowingTheme, int sortingOrder) {
  scene.BeginConstruction();
  engine::GameObject* root = scene.CreateObject("ThemeManager", parent);
  auto* manager = root->AddComponent<ThemeManager>();
  manager->isShowingTheme = isShowingTheme;
  for (int id = 0; id < kThemeCount; ++id) {
    const std::string art = ThemeArt(id);
    // The object is named after the picture without its folder, such as "theme_03".
    engine::GameObject* decor = scene.CreateObject(art.substr(art.find('/') + 1), root);
    auto* sprite = decor->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite(engine::Sprite::Art(art));
    // Width follows from height at 9:16: a height of 19.2 gives a width of 10.8.
    sprite->SetSize({height * kAspect, height});
    sprite->SetSortingOrder(sortingOrder);
    decor->SetActive(false);
    manager->_listTheme.emplace_back(decor);
  }
  // On a fitted camera the drawings grow with its view, so their floors and ceilings stay on the edges.
  if (auto* fit = parent ? parent->GetComponent<CameraScale>() : nullptr) fit->_coverWithView.push_back(root);
  scene.EndConstruction();
  return manager;
}

ThemeManager* ThemeDecor::BuildUI(engine::Scene& scene, engine::GameObject* canvasParent,
                                  bool isShowingTheme) {
  scene.BeginConstruction();
  engine::GameObject* root = scene.CreateObject("ThemeManager", canvasParent);
  root->AddComponent<engine::RectTransform>()->Stretch();
  auto* manager = root->AddComponent<ThemeManager>();
  manager->isShowingTheme = isShowingTheme;
  for (int id = 0; id < kThemeCount; ++id) {
    const std::string art = ThemeArt(id);
    engine::GameObject* decor = scene.CreateObject(art.substr(art.find('/') + 1), root);
    decor->AddComponent<engine::RectTransform>()->Stretch();
    auto* image = decor->AddComponent<engine::Image>();
    image->SetSprite(engine::Sprite::Art(art));
    // The image fills the whole parent, so as a raycast target it could catch taps meant for other
    // controls.
    image->SetRaycastTarget(false);
    decor->SetActive(false);
    manager->_listTheme.emplace_back(decor);
  }
  scene.EndConstruction();
  return manager;
}

}  // namespace capshot
