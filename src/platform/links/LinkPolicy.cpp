/*
 * Decides by text alone which addresses may be opened and builds store page addresses.
 * StorePageUrl and IsOpenable share IsPackageName and IsEncodedQuery, so an address made by the
 * first passes the second. PercentEncode prepares values for the query and is the caller's step,
 * since StorePageUrl checks the query but doesn't encode it.
 */
#include "platform/links/LinkPolicy.h"

namespace platform {

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUnreserved(char c) {
  return IsLetter(c) || IsDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// A query tail of "&name=value" pairs whose bytes are unreserved or %XX escapes.
bool IsEncodedQuery(std::string_view query) {
  if (query.empty()) return true;
  if (query.front() != '&') return false;
  for (std::size_t i = 0; i < query.size(); ++i) {
    const char c = query[i];
    if (c == '%') {
      // Both hex digits must lie inside the text: "&a=%4" has size 5 and its % at 3, so 3 + 2
      // reaches the end and it is refused.
      if (i + 2 >= query.size()) return false;
      if (!IsHex(query[i + 1]) || !IsHex(query[i + 2])) return false;
      i += 2;
    } else if (!IsUnreserved(c) && c != '&' && c != '=') {
      return false;
    }
  }
  return true;
}

}  // namespace

bool LinkPolicy::IsPackageName(std::string_view id) {
  if (id.empty() || id.size() > 255) return false;
  int parts = 0;
  std::size_t start = 0;
  // The <= gives a trailing dot one more round: for "com." start becomes 4, the part is empty and
  // the id is refused.
  while (start <= id.size()) {
    std::size_t end = id.find('.', start);
    if (end == std::string_view::npos) end = id.size();
    const std::string_view part = id.substr(start, end - start);
    if (part.empty() || !IsLetter(part.front())) return false;
    for (char c : part)
      if (!IsLetter(c) && !IsDigit(c) && c != '_') return false;
    ++parts;
    start = end + 1;
  }
  return parts >= 2;
}

std::string LinkPolicy::PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // Unsigned, so that c >> 4 stays within 0 to 15 for bytes from 0x80 up: 0xC3 becomes "%C3".
  for (unsigned char c : text) {
    if (IsUnreserved(static_cast<char>(c))) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::optional<std::string> LinkPolicy::StorePageUrl(std::string_view packageId, std::string_view query) {
  if (!IsPackageName(packageId) || !IsEncodedQuery(query)) return std::nullopt;
  return std::string(kStorePagePrefix) + std::string(packageId) + std::string(query);
}

bool LinkPolicy::IsOpenable(std::string_view url) {
  const std::string_view store = kStorePagePrefix;
  if (url.substr(0, store.size()) == store) {
    std::string_view rest = url.substr(store.size());
    // Without an "&" the whole rest is the id and the query is empty, which is allowed.
    const std::size_t amp = rest.find('&');
    const std::string_view id = rest.substr(0, amp);
    const std::string_view query = amp == std::string_view::npos ? std::string_view{} : rest.substr(amp);
    return IsPackageName(id) && IsEncodedQuery(query);
  }
  const std::string_view https = "https://";
  if (url.size() <= https.size() || url.substr(0, https.size()) != https) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

}  // namespace platform
