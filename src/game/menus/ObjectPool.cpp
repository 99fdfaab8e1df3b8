/*
 * Keeps ready-made copies of a template and lends them out. A copy moves from deactiveGroup to
 * activeGroup in Get and back in Deactive, and both groups hold references that notice when an
 * object is destroyed elsewhere. max_size sets the first fill and what CleanUpObjects keeps, but
 * does not limit Get.
 */
#include "game/menus/ObjectPool.h"

#include <algorithm>

#include "game/core/Logger.h"

namespace capshot {

namespace {
constexpr const char* kObjectPoolTag = "[ObjectPool]";
}

ObjectPool::ObjectPool(engine::World& world, engine::Template objectTemplate, int size,
                       engine::GameObject* parent)
    : world_(&world), template_(std::move(objectTemplate)), max_size(std::max(0, size)) {
  if (!template_) {
    Logger::Error("no template named \"" + template_.name + "\" to fill the pool with", kObjectPoolTag);
    return;
  }
  for (int i = 0; i < max_size; ++i)
    if (engine::GameObject* copy = Make(parent)) deactiveGroup.emplace_back(copy);
}

engine::GameObject* ObjectPool::Make(engine::GameObject* parent) {
  if (!world_ || !template_) return nullptr;
  // Built switched off: a copy wakes when its user activates it, not while it waits in the pool.
  const engine::TemplateFactory build = template_.build;
  // Wraps the factory so the root is already off when Instantiate receives it; switching it off
  // after the call would be later than that. The factory is captured by value, so the wrapper does
  // not lean on the pool.
  const engine::Template inactive{template_.name, [build](engine::Scene& scene, engine::GameObject* p) {
                                    engine::GameObject* root = build(scene, p);
                                    if (root) root->SetActive(false);
                                    return root;
                                  }};
  engine::GameObject* copy = world_->Instantiate(inactive, parent);
  if (!copy) return nullptr;
  // At the origin of the parent, unturned.
  copy->transform().SetLocalPosition({0, 0, 0});
  copy->transform().SetLocalRotationZ(0);
  return copy;
}

engine::GameObject* ObjectPool::Get() {
  // Copies destroyed elsewhere while idle are dropped on the way.
  while (!deactiveGroup.empty()) {
    // The copy returned last goes out first, still inactive: the caller activates it.
    engine::Ref<engine::GameObject> top = deactiveGroup.back();
    deactiveGroup.pop_back();
    if (top) {
      activeGroup.push_back(top);
      return top.get();
    }
  }
  // A live lent copy is needed only to learn the parent for a new one. With size 2 and both out, a
  // third Get makes a third copy beside them.
  engine::GameObject* first = nullptr;
  for (const auto& a : activeGroup)
    if ((first = a.get())) break;
  if (!first) {
    Logger::Error("the pool of \"" + template_.name +
                      "\" has nothing to hand out: create it first with its template and a size",
                  kObjectPoolTag);
    return nullptr;
  }
  engine::GameObject* copy = Make(first->parent());
  if (copy) activeGroup.emplace_back(copy);
  return copy;
}

void ObjectPool::Deactive(engine::GameObject* object) {
  if (!object || !object->IsAlive()) return;
  activeGroup.erase(
      std::remove_if(activeGroup.begin(), activeGroup.end(),
                     [object](const engine::Ref<engine::GameObject>& a) { return a == object; }),
      activeGroup.end());
  // No size check here, so the idle group can grow past max_size until CleanUpObjects trims it.
  object->SetActive(false);
  deactiveGroup.emplace_back(object);
}

void ObjectPool::DestroyObject(const engine::Ref<engine::GameObject>& object) {
  if (engine::GameObject* o = object.get()) o->scene().Destroy(o);
}

void ObjectPool::CleanUpObjects() {
  auto gone = [](const engine::Ref<engine::GameObject>& o) { return !o; };
  // Dead references go first, or they would take up places counted against max_size.
  deactiveGroup.erase(std::remove_if(deactiveGroup.begin(), deactiveGroup.end(), gone), deactiveGroup.end());
  // Moved to a local list, so changes to activeGroup during the loop cannot disturb it.
  std::vector<engine::Ref<engine::GameObject>> handedOut = std::move(activeGroup);
  activeGroup.clear();
  // Newest first: with max_size 3, one idle copy and A, B, C, D lent out in that order, D and C
  // are kept while B and A are destroyed.
  for (auto it = handedOut.rbegin(); it != handedOut.rend(); ++it) {
    engine::GameObject* o = it->get();
    if (!o) continue;
    if (static_cast<int>(deactiveGroup.size()) < max_size) {
      o->SetActive(false);
      deactiveGroup.push_back(*it);
    } else {
      DestroyObject(*it);
    }
  }
  while (static_cast<int>(deactiveGroup.size()) > max_size) {
    DestroyObject(deactiveGroup.back());
    deactiveGroup.pop_back();
  }
}

// Destroys lent copies too, so users must let go of theirs. The pool is not refilled: a Get after
// this finds no copy to take a parent from and returns nullptr.
void ObjectPool::ClearAll() {
  for (auto it = activeGroup.rbegin(); it != activeGroup.rend(); ++it) DestroyObject(*it);
  for (const auto& o : deactiveGroup) DestroyObject(o);
  activeGroup.clear();
  deactiveGroup.clear();
}

}  // namespace capshot
