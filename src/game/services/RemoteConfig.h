#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Singleton.h"
#include "engine/tasks/Task.h"
#include "game/services/GameConfig.h"
#include "game/services/GameInfo.h"

namespace capshot {

// Finds the best copy of the game configuration: the online document the backend names, else the copy
// saved in "save.bin" (with its address under "ConfigURL"), else the default shipped in the streaming
// assets ("Android/data.bin"). All operations are frame tasks; each calls its callback at most once.
class RemoteConfig : public engine::Singleton<RemoteConfig> {
 public:
  using ConfigCallback = std::function<void(const GameConfig&)>;
  static constexpr const char* CONFIG_FILE = "save.bin";
  static constexpr const char* DEFAULT_CONFIG_FILE = "Android/data.bin";
  // The backend's answer names an address; the document holds a few settings and one star
  // requirement per level (about 45 bytes each: room for some 5 000 levels, and a document this size
  // is still read within a frame).
  static constexpr std::size_t CONFIG_ANSWER_MAX_BYTES = 256 * 1024;
  static constexpr std::size_t DOCUMENT_MAX_BYTES = 256 * 1024;

  // The online-first sequence. While one runs, another ends at once without calling back.
  engine::Task StartLoadingConfig(GameInfo gameInfo, ConfigCallback callbackRes);
  // StartLoadingConfig, unless the backend has already answered in this run (then no callback).
  engine::Task StartCheckingNewConfig(GameInfo gameInfo, ConfigCallback callbackRes);
  // The saved copy, else the default (always the default when forceLoadDefault).
  engine::Task LoadOfflineConfig(ConfigCallback callbackRes, bool forceLoadDefault);
  // Downloads the document at `url` (one retry through the proxy), saves it and calls back; falls back
  // to the offline copy when nothing usable arrives.
  engine::Task LoadOnlineConfig(std::string url, ConfigCallback callbackRes, bool forceLoadDefault);
  // The shipped default; it becomes the saved copy and clears "ConfigURL".
  engine::Task LoadStreamingAssetConfig(ConfigCallback callbackRes);
  // One download through the proxy; `callbackDone` gets the body, or the empty text on failure.
  engine::Task RetryingWithProxyURL(std::string URL, std::function<void(const std::string&)> callbackDone);

  bool IsOnlineConfigLoaded() const { return isOnlineConfigLoaded_; }
  bool IsRequestingConfig() const { return isRequestingConfig_; }
  // The proxy prefix (ending in "link="); StartLoadingConfig takes it from the settings.
  void SetProxyURL(std::string prefix) { proxyURL_ = std::move(prefix); }
  const std::string& ProxyURL() const { return proxyURL_; }

  // The proxy address for a document: the prefix followed by the document address percent-encoded, so
  // its own query and fragment cannot leak into the proxy's.
  static std::string ProxyAddress(std::string_view prefix, std::string_view url);
  static std::string PercentEncode(std::string_view text);
  // Only plain web addresses are fetched as documents (never file:// or other schemes).
  static bool IsDocumentAddress(std::string_view message);

 private:
  bool isOnlineConfigLoaded_ = false;
  bool isRequestingConfig_ = false;
  std::string proxyURL_;
};

}  // namespace capshot
