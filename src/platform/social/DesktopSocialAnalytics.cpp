#include "platform/social/DesktopSocialAnalytics.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace platform {

namespace {
constexpr const char* kTag = "[SocialAnalytics]";
}

void DesktopSocialAnalytics::Initialize(std::function<void()> onInitialized) {
  if (!initialized_) engine::Log(engine::LogLevel::Info, kTag, "initialised (desktop)");
  initialized_ = true;
  if (onInitialized) onInitialized();
}

void DesktopSocialAnalytics::ActivateApp() { engine::Log(engine::LogLevel::Info, kTag, "app activated"); }

void DesktopSocialAnalytics::LogAppEvent(const std::string& name, std::optional<double> valueToSum) {
  if (valueToSum)
    engine::Log(engine::LogLevel::Info, kTag, fmt::format("app event {} ({})", name, *valueToSum));
  else
    engine::Log(engine::LogLevel::Info, kTag, "app event " + name);
}

}  // namespace platform
