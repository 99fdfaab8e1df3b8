/*
 * Produces a readable class name for a C++ type by demangling it and trimming the result.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string ShortTypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, so std::free must release it.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string full = status == 0 && demangled ? demangled.get() : type.name();
  // Drop template arguments and namespaces.
  auto angle = full.find('<');
  // Cutting at the first '<' must come before the "::" search: for "a::Box<b::Item>" the last "::"
  // lies inside the arguments and would yield "Item>".
  if (angle != std::string::npos) full.resize(angle);
  auto colon = full.rfind("::");
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

}  // namespace engine
