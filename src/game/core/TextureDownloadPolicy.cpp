/*
 * Decides whether a picture may be fetched by splitting its address with libcurl's URL parser and
 * comparing parts rather than text. An https address passes on its scheme alone, while an http one
 * must match the scheme, host and port of the configured backend. An address that cannot be parsed
 * is refused.
 */
#include "game/core/TextureDownloadPolicy.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>

#include "engine/core/Singleton.h"
#include "engine/net/CurlLibrary.h"

namespace capshot {

namespace {

struct Origin {
  std::string scheme, host, port;
};

std::string Lower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Scheme, host and port as the HTTP client will connect to them (the same URL parser).
std::optional<Origin> OriginOf(const std::string& url) {
  const engine::CurlLibrary* curl = engine::CurlLibrary::Load();
  if (!curl) return std::nullopt;  // nothing could download it either
  std::unique_ptr<CURLU, decltype(curl->url_cleanup)> handle(curl->url(), curl->url_cleanup);
  if (!handle || curl->url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return std::nullopt;
  auto part = [&](CURLUPart which, unsigned flags) -> std::optional<std::string> {
    char* text = nullptr;
    if (curl->url_get(handle.get(), which, &text, flags) != CURLUE_OK || text == nullptr) return std::nullopt;
    // The text belongs to libcurl, so it is copied out and then released with libcurl's own free.
    std::string out = text;
    curl->free(text);
    return out;
  };
  std::optional<std::string> scheme = part(CURLUPART_SCHEME, 0);
  std::optional<std::string> host = part(CURLUPART_HOST, 0);
  std::optional<std::string> port = part(CURLUPART_PORT, CURLU_DEFAULT_PORT);
  if (!scheme || !host || !port) return std::nullopt;
  return Origin{Lower(*scheme), Lower(*host), *port};
}

}  // namespace

TextureDownloadPolicy& TextureDownloadPolicy::Instance() {
  return engine::Singleton<TextureDownloadPolicy>::Instance();
}

bool TextureDownloadPolicy::Allows(const std::string& url) const {
  const std::optional<Origin> origin = OriginOf(url);
  if (!origin) return false;
  if (origin->scheme == "https") return true;
  if (origin->scheme != "http" || trustedBackend.empty()) return false;
  const std::optional<Origin> backend = OriginOf(trustedBackend);
  return backend && backend->scheme == origin->scheme && backend->host == origin->host &&
         backend->port == origin->port;
}

}  // namespace capshot
