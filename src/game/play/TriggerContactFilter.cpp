/*
 * Decides for Box2D which fixture pairs may get a contact, dropping trigger pairs in which neither
 * side matters. ShouldCollide asks MayMatter about each side, which looks the collider up by its
 * handle and remembers the answer until Install clears it.
 */
#include "game/play/TriggerContactFilter.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/AreaEffector2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "game/objects/LidCheck.h"

namespace capshot {

namespace {

bool MentionsLid(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Matches anywhere in the text, so "Slider" counts as well; such a match only lets a contact
  // through.
  return text.find("lid") != std::string::npos;
}

}  // namespace

bool TriggerContactFilter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  // Box2D's filter data is asked first, so this rule can only take pairs away, never add one.
  if (!b2ContactFilter::ShouldCollide(a, b)) return false;
  if (!a->IsSensor() && !b->IsSensor()) return true;
  return MayMatter(a) || MayMatter(b);
}

// A lid (by its component, tag or name: the trigger rules go by each of them), a wind area, or a
// collider this rule does not know.
bool TriggerContactFilter::MayMatter(const b2Fixture* fixture) {
  const auto handle = static_cast<std::uint32_t>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
  if (auto known = mayMatter_.find(handle); known != mayMatter_.end()) return known->second;
  const engine::Collider2D* collider = physics_.ColliderOf(handle);
  // This answer is not remembered, so a collider that becomes known later is still judged
  // properly.
  if (!collider || !collider->gameObject().IsAlive()) return true;
  const engine::GameObject& object = collider->gameObject();
  const bool matters = object.GetComponent<LidCheck>() || object.GetComponent<engine::AreaEffector2D>() ||
                       MentionsLid(object.tag()) || MentionsLid(object.name());
  mayMatter_.emplace(handle, matters);
  return matters;
}

void TriggerContactFilter::Install() {
  // Handles are only meaningful within one world, so old answers must not be applied to a new
  // level's colliders.
  mayMatter_.clear();
  physics_.box2d().SetContactFilter(this);
}

}  // namespace capshot
