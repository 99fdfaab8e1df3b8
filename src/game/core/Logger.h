#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace capshot {

// Tagged log lines. Once the device has a backend identity, "[" + TKUID + "]" follows the tag, so
// every line of a session can be matched with what the backend saw.
class Logger {
 public:
  static constexpr const char* kDefaultTag = "[Tarvock]";

  // Quiet in the shipped configuration; on in development builds (engine verbose logging).
  static void Info(std::string_view message, std::string_view tag = kDefaultTag,
                   const engine::GameObject* context = nullptr);
  static void Warning(std::string_view message, std::string_view tag = kDefaultTag,
                      const engine::GameObject* context = nullptr);
  static void Important(std::string_view message, std::string_view tag = kDefaultTag,
                        const engine::GameObject* context = nullptr);
  static void Error(std::string_view message, std::string_view tag = kDefaultTag,
                    const engine::GameObject* context = nullptr);

  // The identity source (the device's TKUID, empty while it has none).
  static void SetIdentitySource(std::function<std::string()> source);
  static std::string DecorateTag(std::string_view tag);
};

}  // namespace capshot
