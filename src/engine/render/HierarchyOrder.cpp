/*
 * Orders objects for drawing by comparing their paths of sibling indices, root first, which are
 * rebuilt from the scene on each call.
 */
#include "engine/render/HierarchyOrder.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

std::vector<int> HierarchyPath(const GameObject& object) {
  std::vector<int> path;
  const GameObject* o = &object;
  while (o) {
    const GameObject* parent = o->parent();
    const std::vector<GameObject*> siblings = parent ? parent->children() : o->scene().Roots();
    const auto it = std::find(siblings.begin(), siblings.end(), o);
    path.push_back(it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin()));
    o = parent;
  }
  // The climb collected indices from the object up to its root; comparison needs the root's first.
  std::reverse(path.begin(), path.end());
  return path;
}

bool HierarchyBefore(const GameObject& a, const GameObject& b) {
  const std::vector<int> pa = HierarchyPath(a), pb = HierarchyPath(b);
  // A path that is a prefix sorts first: {0, 2} comes before {0, 2, 1}, so parent before child.
  return std::lexicographical_compare(pa.begin(), pa.end(), pb.begin(), pb.end());
}

}  // namespace engine
