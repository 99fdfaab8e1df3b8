#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// The session the social network handed out at login. `tokenString` is a credential: it goes in the
// "Social-Token" header of our own backend requests and nowhere else (never a log line).
struct SocialAccessToken {
  std::string userId;  // the network's user id, digits
  std::vector<std::string> permissions;
  std::int64_t expiresAt = 0;  // UTC epoch seconds
  std::string tokenString;
};

struct SocialLoginResult {
  bool cancelled = false;
  std::string error;  // empty unless the login failed
};

// A Graph answer: the raw JSON text, or an error (then the text is empty).
struct SocialGraphResult {
  std::string error;
  std::string rawResult;
};

// What an app request (an invite) came back with. `to` lists the invited user ids.
struct SocialAppRequestResult {
  bool cancelled = false;
  std::string error;
  std::string rawResult;
  std::vector<std::string> to;
};

// The items joined by `separator` ("public_profile,user_friends"), for log lines and cards.
inline std::string JoinedList(const std::vector<std::string>& items, const std::string& separator = ",") {
  std::string out;
  for (const auto& item : items) out += (out.empty() ? "" : separator) + item;
  return out;
}

// A Graph path as the stand-ins match it: "/me/friends" and "me/friends" alike.
inline std::string GraphPathKey(std::string path) {
  while (!path.empty() && path.front() == '/') path.erase(path.begin());
  return path;
}

using SocialLoginCallback = std::function<void(const SocialLoginResult&)>;
using SocialGraphCallback = std::function<void(const SocialGraphResult&)>;
using SocialAppRequestCallback = std::function<void(const SocialAppRequestResult&)>;

}  // namespace platform
