#pragma once

#include <cstddef>
#include <string>

namespace capshot {

// Where pictures may be downloaded from and how large they may be, for this world. Pictures come over
// https only, or from the development backend named in the settings (which serves plain http on a
// developer's machine); never from local files.
struct TextureDownloadPolicy {
  static constexpr std::size_t kMaxBytes = 4u << 20;  // a profile or promotion picture is far smaller
  static constexpr int kMaxSide = 2048;               // pixels per side, read from the header

  // The backend base URL of the settings ("http://127.0.0.1:8765/"); empty trusts no plain address.
  std::string trustedBackend;
  std::size_t maxBytes = kMaxBytes;
  int maxSide = kMaxSide;

  static TextureDownloadPolicy& Instance();
  // Whether a picture may be fetched from `url`: https, or the same scheme, host and port as the
  // trusted backend.
  bool Allows(const std::string& url) const;
};

}  // namespace capshot
