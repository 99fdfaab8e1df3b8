/*
 * Opens libcurl at run time and fills a CurlLibrary table with its entry points. Load runs
 * LoadInto once per process; LoadInto opens a library, looks up the functions and only then starts
 * libcurl. A failure at any of these steps is logged and makes Load return null, on later calls
 * too.
 */
#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

#include "engine/base/LibraryLoading.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// The names libcurl 4 goes by on the platforms the game builds for.
constexpr const char* kLibraryNames[] = {"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.so",
                                         "libcurl.4.dylib", "libcurl.dylib"};

// F is deduced from the table field, and dlsym knows no types, so the name and the field passed
// together must belong to the same function.
template <typename F>
bool Find(void* object, const char* name, F& out, std::string& missing) {
  return FindEntryPoint(object, name, out, missing, dlsym);
}

bool LoadInto(CurlLibrary& c) {
  std::string tried;
  // RTLD_NOW makes unresolved symbols fail here and not at a later call; RTLD_LOCAL keeps
  // libcurl's symbols from serving libraries loaded afterwards.
  void* object = OpenFirstLibrary(
      kLibraryNames, [](const char* name) { return dlopen(name, RTLD_NOW | RTLD_LOCAL); }, tried);
  if (!object) {
    Log(LogLevel::Error, "[HttpClient]", "no libcurl (tried " + tried + "); every request will fail");
    return false;
  }
  std::string missing;
  // &= does not short-circuit, so the remaining lookups still run after one has failed.
  bool all = true;
  all &= Find(object, "curl_easy_init", c.easy_init, missing);
  all &= Find(object, "curl_easy_setopt", c.easy_setopt, missing);
  all &= Find(object, "curl_easy_getinfo", c.easy_getinfo, missing);
  all &= Find(object, "curl_easy_cleanup", c.easy_cleanup, missing);
  all &= Find(object, "curl_easy_strerror", c.easy_strerror, missing);
  all &= Find(object, "curl_multi_init", c.multi_init, missing);
  all &= Find(object, "curl_multi_cleanup", c.multi_cleanup, missing);
  all &= Find(object, "curl_multi_add_handle", c.multi_add_handle, missing);
  all &= Find(object, "curl_multi_remove_handle", c.multi_remove_handle, missing);
  all &= Find(object, "curl_multi_perform", c.multi_perform, missing);
  all &= Find(object, "curl_multi_info_read", c.multi_info_read, missing);
  all &= Find(object, "curl_multi_strerror", c.multi_strerror, missing);
  all &= Find(object, "curl_slist_append", c.slist_append, missing);
  all &= Find(object, "curl_slist_free_all", c.slist_free_all, missing);
  all &= Find(object, "curl_url", c.url, missing);
  all &= Find(object, "curl_url_cleanup", c.url_cleanup, missing);
  all &= Find(object, "curl_url_set", c.url_set, missing);
  all &= Find(object, "curl_url_get", c.url_get, missing);
  all &= Find(object, "curl_free", c.free, missing);
  // Needed only for the start below, so it stays out of the table; decltype takes the type without
  // calling or linking the function.
  decltype(&::curl_global_init) globalInit = nullptr;
  all &= Find(object, "curl_global_init", globalInit, missing);
  if (!all) {
    // Left loaded: unloading a library that may have started threads is not worth the risk.
    Log(LogLevel::Error, "[HttpClient]", "libcurl has no " + missing + "; every request will fail");
    return false;
  }
  // Has to succeed before other libcurl calls are made.
  if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    Log(LogLevel::Error, "[HttpClient]", "libcurl would not start; every request will fail");
    return false;
  }
  return true;
}

}  // namespace

const CurlLibrary* CurlLibrary::Load() {
  static CurlLibrary library;
  static bool loaded = false;
  static std::once_flag once;
  // Threads that arrive during the first load wait here, so they read `loaded` only once it is
  // settled. After a failure the table may be partly filled, hence the null.
  std::call_once(once, [] { loaded = LoadInto(library); });
  return loaded ? &library : nullptr;
}

}  // namespace engine
