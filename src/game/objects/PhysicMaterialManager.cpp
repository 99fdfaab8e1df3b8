/*
 * Keeps two shared materials per bottle kind, one for bodies and one for lids, and fills them from
 * the tuning table. Start fetches the table from the level loader, and SetValuePhysic writes into
 * the existing material objects, so their holders see the new values without being handed new
 * pointers.
 */
#include "game/objects/PhysicMaterialManager.h"

#include "engine/core/Scene.h"
#include "game/levels/LoadLevelManager.h"
#include "game/levels/PhysicLookup.h"
#include "game/objects/BottleKinds.h"

namespace capshot {

namespace {

engine::PhysicsMaterialPtr Named(const std::vector<NamedPhysicsMaterial>& list, std::string_view name) {
  // The first entry with this name and a material wins; one without a material is passed over.
  for (const NamedPhysicsMaterial& m : list)
    if (m.material && m.name == name) return m.material;
  return nullptr;
}

void Apply(engine::PhysicsMaterial2D& material, const std::optional<MaterialValues>& values) {
  if (!values) return;
  material.SetBounciness(values->bounciness);
  material.SetFriction(values->friction);
}

}  // namespace

void PhysicMaterialManager::Start() {
  if (LoadLevelManager* loader = LoadLevelManager::Instance()) dataPhysic = loader->DataPhysic();
  SetValuePhysic();
}

void PhysicMaterialManager::SetValuePhysic() {
  // Without a table the materials keep the values they have.
  if (!dataPhysic) return;
  for (const NamedPhysicsMaterial& m : bounces)
    if (m.material) Apply(*m.material, BottleMaterialValues(*dataPhysic, m.name));
  for (const NamedPhysicsMaterial& m : frictions)
    if (m.material) Apply(*m.material, CapMaterialValues(*dataPhysic, m.name));
}

engine::PhysicsMaterialPtr PhysicMaterialManager::BounceFor(std::string_view name) const {
  return Named(bounces, name);
}

engine::PhysicsMaterialPtr PhysicMaterialManager::FrictionFor(std::string_view name) const {
  return Named(frictions, name);
}

PhysicMaterialManager* PhysicMaterialManager::Build(engine::Scene& scene) {
  auto* manager = scene.CreateObject("PhysicMaterialManager")->AddComponent<PhysicMaterialManager>();
  // Start fills only materials already listed, so both lists must be complete before it runs.
  for (const BottleKindInfo& kind : BottleKinds::All()) {
    manager->bounces.push_back({std::string(kind.word), std::make_shared<engine::PhysicsMaterial2D>()});
    manager->frictions.push_back({std::string(kind.word), std::make_shared<engine::PhysicsMaterial2D>()});
  }
  return manager;
}

}  // namespace capshot
