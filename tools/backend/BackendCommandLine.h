#pragma once

#include <string>
#include <vector>

#include "backend/BackendOptions.h"

namespace backend {

// The port the executable listens on when neither --port nor the settings' base URL names one.
constexpr int kDefaultPort = 8765;

struct CommandLine {
  BackendOptions options;
  bool showHelp = false;
  bool verbose = false;
};

// Flags as in UsageText(). The token comes from --token, else the settings file's
// "tarvockToken", else the environment variable CAPSHOT_TARVOCK_TOKEN; the social signing key
// likewise from --social-key, "socialSigningKey", CAPSHOT_SOCIAL_SIGNING_KEY. Explicit flags win over
// the settings file. False and `error` on a bad flag or an unreadable settings file; the error
// never repeats a token.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error);

// Reads the build's settings file: "tarvockToken", "socialSigningKey", and when present "apiURL" (Base64 or
// plain; gives the public address, the base path and the port) and the endpoint paths "playerAuthAPI",
// "remoteConfigAPI", "trackingEventAPI". The members may sit at the top level or in one object
// member that holds "tarvockToken".
struct SettingsValues {
  std::string token;
  std::string socialSigningKey;  // a secret, like the token
  std::string apiUrl;            // decoded
  std::string authPath;
  std::string remoteConfigPath;
  std::string trackingPath;
};
bool ReadSettingsFile(const std::string& path, SettingsValues& out, std::string& error);

std::string UsageText();

}  // namespace backend
