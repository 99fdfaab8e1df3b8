#pragma once

#include <string>

namespace platform {

// What the game hands the system's share sheet: one picture file already written in full, its type,
// and the words that go with it. Android builds an ACTION_SEND intent from it (docs/ARCHITECTURE.md,
// "Android").
struct ShareRequest {
  std::string imagePath;  // a file in the game's private data folder
  std::string mimeType = "image/png";
  std::string subject;
  std::string text;  // the game's share link
  std::string chooserTitle = "Share with your friends";
};

// The system's share sheet. Main thread only; fire and forget: nothing comes back from the apps the
// player picks.
class IShareSheet {
 public:
  virtual ~IShareSheet() = default;

  // True when the request was handed on (the sheet opened).
  virtual bool Share(const ShareRequest& request) = 0;
};

}  // namespace platform
