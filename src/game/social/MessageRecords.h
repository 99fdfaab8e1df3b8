#pragma once

#include <cstdint>
#include <string>

namespace capshot {

// One message held by the backend for the player.
struct MessageInfo {
  std::string messageId;
  std::string fromFacebookId;
  std::string message;
  std::string messageType;
  std::int64_t expiredAt = 0;
  std::string messageState;
  std::string text;  // the sender's words, when the backend gives them: another player's text
};

// Request bodies; members go out in this order.
struct MessageFormRequest {
  std::string bundleId;
  std::string facebookId;
  std::string messageType;

  template <class V>
  void Fields(V& v) {
    v("bundleId", bundleId);
    v("facebookId", facebookId);
    v("messageType", messageType);
  }
};

struct SendMessageFormRequest {
  std::string bundleId;
  std::string fromFacebookId;
  std::string toFacebookId;
  std::string message;
  std::string messageType;
  std::string text;

  template <class V>
  void Fields(V& v) {
    v("bundleId", bundleId);
    v("fromFacebookId", fromFacebookId);
    v("toFacebookId", toFacebookId);
    v("message", message);
    v("messageType", messageType);
    v("text", text);
  }
};

struct MarkMessageFormRequest {
  std::string bundleId;
  std::string messageId;

  template <class V>
  void Fields(V& v) {
    v("bundleId", bundleId);
    v("messageId", messageId);
  }
};

}  // namespace capshot
