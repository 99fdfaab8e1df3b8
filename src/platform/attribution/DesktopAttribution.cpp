/*
 * Stands in for an attribution SDK by recording each Init with the result of its key check and
 * logging the outcome.
 */
#include "platform/attribution/DesktopAttribution.h"

#include "engine/core/Log.h"
#include "platform/attribution/Attribution.h"

namespace platform {

namespace {
constexpr const char* kDesktopAttributionTag = "[Attribution]";
}

void DesktopAttribution::Init(const std::string& apiKey) {
  const bool accepted = Attribution::IsValidKey(apiKey);
  calls_.push_back({AttributionCall::Kind::Init, accepted});
  // A refused key leaves initialized_ alone, so a session begun by an earlier accepted key still
  // counts.
  if (!accepted) {
    engine::Log(engine::LogLevel::Error, kDesktopAttributionTag,
                "the attribution key in the settings is not 32 upper-case letters and digits; not connected");
    return;
  }
  engine::Log(engine::LogLevel::Info, kDesktopAttributionTag,
              initialized_ ? "session resumed (desktop)" : "connected (desktop)");
  initialized_ = true;
}

}  // namespace platform
