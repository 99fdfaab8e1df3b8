#pragma once

#include <vector>

namespace engine {

class GameObject;

// Position of an object in a depth-first walk of the scene (roots in scene order, children in
// order): the order things are drawn in when nothing else decides.
std::vector<int> HierarchyPath(const GameObject& object);
// True when a comes before b in that walk (a parent comes before its children).
bool HierarchyBefore(const GameObject& a, const GameObject& b);

}  // namespace engine
