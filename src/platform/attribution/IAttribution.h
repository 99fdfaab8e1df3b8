#pragma once

#include <string>

namespace platform {

// The install-attribution SDK: it tells the maker's ad partner which campaign brought the player.
// The game connects it at start-up and again on every resume with the build's API key. Main thread
// only. The key is a secret of the build: no implementation logs, shows or keeps it.
class IAttribution {
 public:
  virtual ~IAttribution() = default;

  // Starts (or, after a resume, resumes) the SDK's session. A key that is not 32 upper-case letters
  // and digits is refused: logged without the key, no session.
  virtual void Init(const std::string& apiKey) = 0;
  // Whether a session was started with an accepted key.
  virtual bool IsInitialized() const = 0;
};

}  // namespace platform
