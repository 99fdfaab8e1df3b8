/*
 * Turns analytics calls into info log lines. The only state is the initialised flag; activation
 * and events are logged whether or not it is set.
 */
#include "platform/social/DesktopSocialAnalytics.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace platform {

namespace {
constexpr const char* kDesktopSocialAnalyticsTag = "[SocialAnalytics]";
}

void DesktopSocialAnalytics::Initialize(std::function<void()> onInitialized) {
  if (!initialized_) engine::Log(engine::LogLevel::Info, kDesktopSocialAnalyticsTag, "initialised (desktop)");
  initialized_ = true;
  // Runs on every call, before Initialize returns; only the log line above is limited to the first
  // call.
  if (onInitialized) onInitialized();
}

void DesktopSocialAnalytics::ActivateApp() {
  engine::Log(engine::LogLevel::Info, kDesktopSocialAnalyticsTag, "app activated");
}

void DesktopSocialAnalytics::LogAppEvent(const std::string& name, std::optional<double> valueToSum) {
  // Tests whether a value was given, not its size, so an event with 0 still logs its number.
  if (valueToSum)
    engine::Log(engine::LogLevel::Info, kDesktopSocialAnalyticsTag,
                fmt::format("app event {} ({})", name, *valueToSum));
  else
    engine::Log(engine::LogLevel::Info, kDesktopSocialAnalyticsTag, "app event " + name);
}

}  // namespace platform
