#pragma once

#include <string>

namespace capshot {

// The game's outside links, from the settings file: the store page of the game's own package and the
// community invite. Kept per world; both open only through the links stand-in (platform::Links).
class GameLinks {
 public:
  // `packageId` is checked when a link is opened, not here, so a bad settings file is reported where
  // it matters and the game goes on.
  static void Configure(std::string packageId, std::string communityUrl);
  // "market://details?id=" + the package id; false (logged) when the id is no package name.
  static bool OpenStorePage();
  // The community invite link; false (logged) when it is missing or not an https address.
  static bool OpenCommunity();
};

}  // namespace capshot
