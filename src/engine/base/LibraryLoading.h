#pragma once

#include <string>

namespace engine {

// Helpers for libraries opened at run time rather than linked. `open` and `lookup` are the platform
// loader's own calls (dlopen/dlsym, or SDL's wrappers of them), so this header links nothing.

// The first of `names` that opens, or null; `tried` lists, comma-separated, the names that did not.
template <typename Names, typename Open>
void* OpenFirstLibrary(const Names& names, Open open, std::string& tried) {
  for (const char* name : names) {
    if (void* object = open(name)) return object;
    tried += std::string(tried.empty() ? "" : ", ") + name;
  }
  return nullptr;
}

// Points `out` at the entry point `name`; the first name not found is kept in `missing`.
template <typename F, typename Lookup>
bool FindEntryPoint(void* object, const char* name, F& out, std::string& missing, Lookup lookup) {
  out = reinterpret_cast<F>(lookup(object, name));
  if (!out && missing.empty()) missing = name;
  return out != nullptr;
}

}  // namespace engine
