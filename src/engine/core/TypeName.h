#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// Class name without namespaces ("capshot::SoundManager" -> "SoundManager").
std::string ShortTypeName(const std::type_info& type);

template <class T>
const std::string& TypeNameOf() {
  static const std::string name = ShortTypeName(typeid(T));
  return name;
}

}  // namespace engine
