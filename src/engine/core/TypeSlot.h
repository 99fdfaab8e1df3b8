#pragma once

#include <cstddef>
#include <typeindex>
#include <typeinfo>

namespace engine {

// Dense numbers for C++ types, given out on first use, so a per-type table can be a vector read by
// number: hashing a std::type_index hashes the whole mangled class name on every look-up.
class TypeSlots {
 public:
  template <class T>
  static std::size_t Of() {
    static const std::size_t slot = Of(std::type_index(typeid(T)));
    return slot;
  }
  // The same number as Of<T>() for T's type.
  static std::size_t Of(std::type_index type);
};

}  // namespace engine
