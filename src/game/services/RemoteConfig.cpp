/*
 * Asks the backend which configuration document applies and hands the caller a GameConfig from the
 * network, the saved copy or the shipped default. StartLoadingConfig sorts the answer into those
 * sources; its failure paths lead to LoadOfflineConfig, which itself falls through to
 * LoadStreamingAssetConfig. CONFIG_FILE and the stored CONFIG_URL form a pair: the functions that
 * save the file also set the address, so comparing a new address with CONFIG_URL tells whether the
 * saved copy can be reused. isOnlineConfigLoaded_ turns later checks into no-ops, and
 * isRequestingConfig_ keeps two requests from overlapping.
 */
#include "game/services/RemoteConfig.h"

#include <cctype>
#include <optional>

#include "engine/json/RecordText.h"
#include "engine/net/HttpSystem.h"
#include "engine/store/Storage.h"
#include "game/core/Logger.h"
#include "game/core/OfflineData.h"
#include "game/core/SaveString.h"
#include "game/core/Utils.h"
#include "game/services/DeviceInfo.h"
#include "game/services/RemoteConfigRequestInfo.h"
#include "game/services/ResponseData.h"

namespace capshot {

namespace {
// Keeps the flag raised for as long as the local lives in its coroutine, so each co_return, or an
// exception, lowers it again. Copying is deleted because a copy's destructor would lower the flag
// while the request still runs.
struct ConfigRequestInFlight {
  bool& flag;
  explicit ConfigRequestInFlight(bool& f) : flag(f) { flag = true; }
  ~ConfigRequestInFlight() { flag = false; }
  ConfigRequestInFlight(const ConfigRequestInFlight&) = delete;
  ConfigRequestInFlight& operator=(const ConfigRequestInFlight&) = delete;
};

// Only text is lowered, so prefix must be given in lower case. The cast matters because
// std::tolower is undefined for negative char values.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}
}  // namespace

std::string RemoteConfig::PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (char ch : text) {
    // Bytes from 0x80 up may be negative as char; unsigned, their upper half is a valid index into
    // kHex.
    unsigned char c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      // '?' is 0x3F: the upper half 3 gives '3' and the lower half 15 gives 'F', so "%3F" is
      // written.
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

// A document "a/b?c=1" is appended as "a%2Fb%3Fc%3D1"; the prefix itself is not encoded.
std::string RemoteConfig::ProxyAddress(std::string_view prefix, std::string_view url) {
  return std::string(prefix) + PercentEncode(url);
}

bool RemoteConfig::IsDocumentAddress(std::string_view message) {
  return StartsWithNoCase(message, "http://") || StartsWithNoCase(message, "https://");
}

engine::Task RemoteConfig::StartLoadingConfig(GameInfo gameInfo, ConfigCallback callbackRes) {
  if (isRequestingConfig_) co_return;
  ConfigRequestInFlight inFlight(isRequestingConfig_);
  // Set before the request goes out, because RetryingWithProxyURL reads it if the direct download
  // fails.
  proxyURL_ = gameInfo.proxyURL;
  // True when the stored build number differs from this build's: a copy saved under another build
  // is then passed over for the shipped default if the online path fails.
  const bool forceLoadDefault = OfflineData::GetString(SaveString::BUILD_NUMBER, "") != gameInfo.buildNumber;

  RemoteConfigRequestInfo info;
  info.bundleId = gameInfo.bundleId;
  info.tkUid = DeviceInfo::Instance().TKUID();
  info.platform = DeviceInfo::kPlatform;
  info.buildNumber = gameInfo.BuildNumberValue();
  engine::HttpResponse response = co_await engine::Http::Send(
      Utils::GetRequest(gameInfo.EndpointUrl(gameInfo.remoteConfigAPI), "POST", gameInfo.tarvockToken,
                        Utils::GetBodyRawFromSerializeClass(info), 2, CONFIG_ANSWER_MAX_BYTES));

  // The failure paths leave isOnlineConfigLoaded_ false, so StartCheckingNewConfig will ask again.
  if (!response.Succeeded()) {
    Logger::Error("Error: " + response.error);
    co_await LoadOfflineConfig(callbackRes, forceLoadDefault);
    co_return;
  }
  if (response.statusCode != 200) {
    co_await LoadOfflineConfig(callbackRes, forceLoadDefault);
    co_return;
  }

  ResponseData answer;
  engine::json::ReadResult read = engine::json::ParseInto(response.Text(), answer, "ResponseData");
  if (read.outcome == engine::json::ParseOutcome::kMalformed) {
    // A broken answer is no answer: the saved copy stays in force and a later check asks again.
    Logger::Error("the configuration answer is not JSON; using the offline configuration");
    co_await LoadOfflineConfig(callbackRes, forceLoadDefault);
    co_return;
  }
  const std::string storedUrl = OfflineData::GetString(SaveString::CONFIG_URL, "");
  if (answer.message.find("http") != std::string::npos) {
    if (!IsDocumentAddress(answer.message)) {
      Logger::Error("refusing a configuration address that is not a web address: " + answer.message);
      co_await LoadOfflineConfig(callbackRes, forceLoadDefault);
    } else if (answer.message != storedUrl) {
      co_await LoadOnlineConfig(answer.message, callbackRes, forceLoadDefault);
    } else {
      // The saved copy is that very document, even on a new build.
      isOnlineConfigLoaded_ = true;
      co_await LoadOfflineConfig(callbackRes, false);
    }
  } else {
    // The backend has answered that no online document applies, so the saved copy is replaced by
    // the default even on the same build.
    isOnlineConfigLoaded_ = true;
    co_await LoadOfflineConfig(callbackRes, true);
  }
}

engine::Task RemoteConfig::StartCheckingNewConfig(GameInfo gameInfo, ConfigCallback callbackRes) {
  if (isOnlineConfigLoaded_) co_return;
  co_await StartLoadingConfig(std::move(gameInfo), std::move(callbackRes));
}

engine::Task RemoteConfig::LoadOnlineConfig(std::string url, ConfigCallback callbackRes,
                                            bool forceLoadDefault) {
  engine::HttpRequest request;
  request.url = url;
  request.method = "GET";
  request.maxResponseBytes = DOCUMENT_MAX_BYTES;
  engine::HttpResponse response = co_await engine::Http::Send(std::move(request));

  std::string result;
  if (!response.Succeeded()) {
    Logger::Error("Error: " + response.error + " - url: " + url);
    // The lambda may hold result by reference because this coroutine, and result with it, stays
    // alive until the awaited retry has finished.
    co_await RetryingWithProxyURL(url, [&result](const std::string& text) { result = text; });
  } else {
    result = std::string(response.Text());
  }
  // Empty stands for a failed retry, a missing proxy prefix or a body without content; all three
  // end in the offline copy.
  if (result.empty()) {
    co_await LoadOfflineConfig(callbackRes, forceLoadDefault);
    co_return;
  }

  GameConfig config;
  // Parsed before anything is saved, so a broken document cannot replace a good saved copy.
  if (!engine::json::ParseInto(result, config, "GameConfig").Parsed()) {
    Logger::Error("the configuration document is not JSON: " + url);
    co_await LoadOfflineConfig(callbackRes, forceLoadDefault);
    co_return;
  }
  // The address is stored only after the file is written. The other way round, a failed save would
  // leave the new address beside the old record, and the next matching answer would load that old
  // record as current.
  if (Utils::SaveFile(config, CONFIG_FILE)) {
    OfflineData::SetString(SaveString::CONFIG_URL, url);
  } else {
    // Record and address describe the same document, or neither is kept.
    Utils::DeleteSaveFile(CONFIG_FILE);
    OfflineData::SetString(SaveString::CONFIG_URL, "");
  }
  if (callbackRes) callbackRes(config);
  isOnlineConfigLoaded_ = true;
}

engine::Task RemoteConfig::RetryingWithProxyURL(std::string URL,
                                                std::function<void(const std::string&)> callbackDone) {
  if (proxyURL_.empty()) {
    Logger::Error("no proxy address in the settings", "[ProxyRetry-RemoteConfig]");
    if (callbackDone) callbackDone("");
    co_return;
  }
  engine::HttpRequest request;
  request.url = ProxyAddress(proxyURL_, URL);
  request.method = "GET";
  request.maxResponseBytes = DOCUMENT_MAX_BYTES;
  engine::HttpResponse response = co_await engine::Http::Send(std::move(request));
  if (!response.Succeeded()) {
    Logger::Error(response.error, "[ProxyRetry-RemoteConfig]");
    if (callbackDone) callbackDone("");
    co_return;
  }
  if (callbackDone) callbackDone(std::string(response.Text()));
}

engine::Task RemoteConfig::LoadOfflineConfig(ConfigCallback callbackRes, bool forceLoadDefault) {
  if (!forceLoadDefault && Utils::IsSaveFileExist(CONFIG_FILE)) {
    // Filled only by a successful load. The fallback has to wait until after the try block, since
    // co_await is not allowed inside a catch handler.
    std::optional<GameConfig> saved;
    try {
      saved = Utils::LoadFile<GameConfig>(CONFIG_FILE);
    } catch (const std::exception& e) {
      Logger::Error(std::string(CONFIG_FILE) + ": " + e.what());
      Utils::KeepSaveFileAside(CONFIG_FILE);  // out of the way of the next save, but not lost
    }
    if (saved) {
      if (callbackRes) callbackRes(*saved);
      co_return;
    }
  }
  co_await LoadStreamingAssetConfig(std::move(callbackRes));
}

engine::Task RemoteConfig::LoadStreamingAssetConfig(ConfigCallback callbackRes) {
  const std::string path = engine::Storage::Instance().folders.StreamingAssetUrl(DEFAULT_CONFIG_FILE);
  std::optional<GameConfig> record;
  co_await Utils::GetStreamingAssetData<GameConfig>(path,
                                                    [&record](const GameConfig& config) { record = config; });
  // Nothing has been written yet, so an unreadable default leaves the saved file and its address
  // as they were; the callback is not run.
  if (!record) {
    Logger::Error("the default configuration could not be read: " + path);
    co_return;
  }
  // If the save fails, the file is deleted so that an older record does not remain as the saved
  // copy.
  if (!Utils::SaveFile(*record, CONFIG_FILE)) Utils::DeleteSaveFile(CONFIG_FILE);
  // The next answer naming any document downloads it.
  OfflineData::SetString(SaveString::CONFIG_URL, "");
  if (callbackRes) callbackRes(*record);
}

}  // namespace capshot
