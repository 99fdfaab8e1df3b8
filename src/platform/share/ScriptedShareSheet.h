#pragma once

#include <string>
#include <vector>

#include "platform/share/IShareSheet.h"

namespace platform {

// FNV-1a (64 bits) of a file's bytes as 16 hex digits; empty when the file cannot be read. What the
// scripted sheet records of the picture it was handed.
std::string PictureHash(const std::string& path);
std::string PictureHashOfBytes(const std::string& bytes);

// The share sheet for tests: records each request with the hash of the picture as it was on disk when
// the sheet was called; `fail` makes it refuse them.
class ScriptedShareSheet : public IShareSheet {
 public:
  struct Shared {
    std::string path;
    std::string text;
    std::string mimeType;
    std::string chooserTitle;
    std::string pictureHash;  // empty: there was no readable file at the path
  };

  bool fail = false;
  std::vector<Shared> shared;  // in order, refused ones included

  bool Share(const ShareRequest& request) override;
};

}  // namespace platform
