#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace capshot {

struct GameInfoLoadResult;

// The build's settings record: backend endpoints, SDK keys, build number and version.
//
// It is read from a JSON settings file (kDefaultSettingsPath, or the path the runner was given with
// --config). Any member can then be overridden by an environment variable named CAPSHOT_ followed by
// the member name in upper case with an underscore at each word break:
//   bundleId -> CAPSHOT_BUNDLE_ID, apiURL -> CAPSHOT_API_URL, remoteConfigAPI -> CAPSHOT_REMOTE_CONFIG_API,
//   tarvockToken -> CAPSHOT_TARVOCK_TOKEN, buildNumber -> CAPSHOT_BUILD_NUMBER, networkReachable ->
//   CAPSHOT_NETWORK_REACHABLE ("0"/"false" or "1"/"true").
// A variable that is set (even to the empty text) wins over the file.
//
// tarvockToken, mediationAndroidKey, attributionKey, socialSigningKey and currencyPrivateKey are secrets:
// never logged or shown. DescribeForLog() masks them.
struct GameInfo {
  static constexpr const char* kDefaultSettingsPath = "assets/config/settings.json";
  static constexpr const char* kMissingMessage = "Please add your GameInfo object to run the game";

  std::string bundleId;
  std::string apiURL;  // Base64 of the backend base URL
  std::string remoteConfigAPI;
  std::string trackingEventAPI;
  std::string playerAuthAPI;
  std::string trackingConnectAPI;
  std::string proxyURL;  // the configuration proxy, ending in "link="
  std::string tarvockToken;
  std::string mediationAndroidKey;
  std::string attributionKey;
  std::string facebookAppId;
  std::string socialSigningKey;  // signs the desktop social stand-in's sessions; the backend checks them
  std::string currencyPrivateKey;
  std::string buildNumber;
  std::string buildVersion;
  std::string communityURL;  // the community invite (https)
  std::string shareURL;      // the link a shared screenshot carries (the maker's short-link service)
  // Desktop only: whether the device reports the network as reachable.
  bool networkReachable = true;

  template <class V>
  void Fields(V& v) {
    v("bundleId", bundleId);
    v("apiURL", apiURL);
    v("remoteConfigAPI", remoteConfigAPI);
    v("trackingEventAPI", trackingEventAPI);
    v("playerAuthAPI", playerAuthAPI);
    v("trackingConnectAPI", trackingConnectAPI);
    v("proxyURL", proxyURL);
    v("tarvockToken", tarvockToken);
    v("mediationAndroidKey", mediationAndroidKey);
    v("attributionKey", attributionKey);
    v("facebookAppId", facebookAppId);
    v("socialSigningKey", socialSigningKey);
    v("currencyPrivateKey", currencyPrivateKey);
    v("buildNumber", buildNumber);
    v("buildVersion", buildVersion);
    v("communityURL", communityURL);
    v("shareURL", shareURL);
    v("networkReachable", networkReachable);
  }

  // The backend base URL (apiURL decoded); empty, with a logged error, when apiURL is not Base64.
  std::string BaseUrl() const;
  // The base URL directly followed by an endpoint path.
  std::string EndpointUrl(const std::string& path) const;
  // buildNumber read as a decimal integer; 0 (logged) when it is not one.
  int BuildNumberValue() const;
  // "0.1.0-1": buildVersion, "-", buildNumber.
  std::string AppVersion() const { return buildVersion + "-" + buildNumber; }

  // The record as one line of JSON with every secret replaced by "***".
  std::string DescribeForLog() const;
  static bool IsSecret(std::string_view member);
  // "remoteConfigAPI" -> "CAPSHOT_REMOTE_CONFIG_API".
  static std::string EnvironmentName(std::string_view member);
  static std::vector<std::string> MemberNames();

  using EnvLookup = std::function<const char*(const char*)>;
  // Reads the settings file and applies the environment (getenv when env is empty). A missing or
  // unreadable file is the one fatal start-up condition: it logs kMissingMessage and fails.
  static GameInfoLoadResult Load(const std::string& path = kDefaultSettingsPath, const EnvLookup& env = {});
};

struct GameInfoLoadResult {
  bool ok = false;
  std::string error;  // why it failed (never holds a secret)
  GameInfo info;
};

}  // namespace capshot
