#include "game/core/Logger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace capshot {

namespace {
std::function<std::string()>& IdentitySource() {
  static std::function<std::string()> source;
  return source;
}

void Write(engine::LogLevel level, std::string_view message, std::string_view tag,
           const engine::GameObject* context) {
  std::string text(message);
  if (context) text += " (" + context->name() + ")";
  engine::Log(level, Logger::DecorateTag(tag), text);
}
}  // namespace

std::string Logger::DecorateTag(std::string_view tag) {
  std::string out(tag);
  if (auto& source = IdentitySource()) {
    std::string id = source();
    if (!id.empty()) out += "[" + id + "]";
  }
  return out;
}

void Logger::SetIdentitySource(std::function<std::string()> source) {
  // Every world's device facts hand in the same function, and a world may start on a thread of its
  // own while another logs: the same source is not written again.
  using Plain = std::string (*)();
  const Plain* now = IdentitySource().target<Plain>();
  const Plain* given = source.target<Plain>();
  if (now && given && *now == *given) return;
  IdentitySource() = std::move(source);
}

void Logger::Info(std::string_view m, std::string_view t, const engine::GameObject* c) {
  Write(engine::LogLevel::Info, m, t, c);
}
void Logger::Warning(std::string_view m, std::string_view t, const engine::GameObject* c) {
  Write(engine::LogLevel::Warning, m, t, c);
}
void Logger::Important(std::string_view m, std::string_view t, const engine::GameObject* c) {
  Write(engine::LogLevel::Important, m, t, c);
}
void Logger::Error(std::string_view m, std::string_view t, const engine::GameObject* c) {
  Write(engine::LogLevel::Error, m, t, c);
}

}  // namespace capshot
