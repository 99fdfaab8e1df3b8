#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace backend {

// An absolute http(s) address split into the parts the proxy and the link builder need.
struct Url {
  std::string scheme;  // "http" or "https"
  std::string host;    // lower case; IPv6 literals without brackets
  int port = 0;        // explicit or the scheme's default
  std::string path;    // starts with "/"
  std::string query;   // without "?"

  // "http://host:port" with brackets around IPv6 literals.
  std::string Origin() const;
};

// Decodes %XX sequences; malformed sequences are kept as they stand. '+' stays '+', since the
// addresses we decode are URLs, not form fields.
std::string PercentDecode(std::string_view text);

// Encodes everything but unreserved characters (RFC 3986), for values put into a query.
std::string PercentEncode(std::string_view text);

// Parses http and https addresses only. Addresses with user info ("a@b") are refused so a link
// cannot dress one host up as another.
std::optional<Url> ParseUrl(std::string_view text);

// Standard Base64 with padding; nullopt for anything that is not.
std::optional<std::string> DecodeBase64(std::string_view text);

// Lower-case hex of `bytes` random bytes from the system's secure source.
std::string RandomHex(std::size_t bytes);

// FNV-1a of the text as 16 hex digits: a cheap version stamp for document addresses.
std::string ContentStamp(std::string_view text);

// Compares without leaking where the first difference is.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

}  // namespace backend
