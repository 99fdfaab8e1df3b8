/*
 * Holds two link settings for the current world and opens them on request. Configure stores the
 * strings unchecked; each open call checks its own, then returns false or what
 * platform::Links::Open reports.
 */
#include "game/play/GameLinks.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "platform/links/LinkPolicy.h"
#include "platform/links/Links.h"

namespace capshot {

namespace {
struct LinkSettings {
  std::string packageId;
  std::string communityUrl;
};

// Creates the settings on first use, so a link opened before Configure meets empty strings.
LinkSettings& Settings() {
  engine::World& world = engine::World::Current();
  if (auto* s = world.FindPlainSingleton<LinkSettings>()) return *s;
  return world.EmplacePlainSingleton<LinkSettings>();
}
}  // namespace

void GameLinks::Configure(std::string packageId, std::string communityUrl) {
  Settings() = {std::move(packageId), std::move(communityUrl)};
}

bool GameLinks::OpenStorePage() {
  const auto url = platform::LinkPolicy::StorePageUrl(Settings().packageId);
  if (!url) {
    engine::Log(engine::LogLevel::Error, "[GameLinks]",
                "the settings' bundleId is no package name: no store page");
    return false;
  }
  return platform::Links::Open(*url);
}

bool GameLinks::OpenCommunity() {
  const std::string& url = Settings().communityUrl;
  if (url.rfind("https://", 0) != 0) {
    engine::Log(engine::LogLevel::Error, "[GameLinks]", "the settings' communityURL is missing or not https");
    return false;
  }
  return platform::Links::Open(url);
}

}  // namespace capshot
