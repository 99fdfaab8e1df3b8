/*
 * Records share requests and hashes the picture at the moment of the call, so a file changed or
 * deleted afterwards doesn't alter the record. The request is stored before `fail` decides the
 * answer.
 */
#include "platform/share/ScriptedShareSheet.h"

#include <cstdint>
#include <fstream>
#include <iterator>

namespace platform {

std::string PictureHashOfBytes(const std::string& bytes) {
  uint64_t hash = 14695981039346656037ull;
  // Unsigned, as a negative char would flip the upper bits of the hash too.
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(16, '0');
  // Fills from the right, lowest four bits first, leaving leading zeros in place.
  for (int i = 15; i >= 0; --i, hash >>= 4) out[static_cast<size_t>(i)] = kDigits[hash & 0xf];
  return out;
}

std::string PictureHash(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Empty means unreadable; an empty file still gets 16 digits.
  if (!in) return {};
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return PictureHashOfBytes(bytes);
}

bool ScriptedShareSheet::Share(const ShareRequest& request) {
  shared.push_back({request.imagePath, request.text, request.mimeType, request.chooserTitle,
                    PictureHash(request.imagePath)});
  return !fail;
}

}  // namespace platform
