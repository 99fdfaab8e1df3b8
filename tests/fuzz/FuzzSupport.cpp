/*
 * Gives the fuzz targets their common tools: quiet logs, input bytes seen as text and cut into
 * parts, a scratch folder for files, and a way to stop on a broken rule. Text views point into the
 * caller's buffer, so they must not outlive the input.
 */
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"

namespace capshot::fuzz {

void SilenceLogs() {
  if (std::getenv("CAPSHOT_FUZZ_LOGS")) return;  // to see why an input goes where it goes
  engine::SetLogSink([](const engine::LogLine&) {});
  engine::SetVerboseLogging(false);
}

std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  // An empty input may come with a null pointer, so data is not touched then.
  return size == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data), size);
}

std::vector<std::string_view> SplitParts(std::string_view text, std::size_t count) {
  static constexpr std::string_view kMark = "\n----\n";
  std::vector<std::string_view> parts;
  // Only the first count - 1 marks split. With count 2, "a\n----\nb\n----\nc" gives "a" and
  // "b\n----\nc"; missing parts are filled with empty views below.
  while (parts.size() + 1 < count) {
    const std::size_t at = text.find(kMark);
    if (at == std::string_view::npos) break;
    parts.push_back(text.substr(0, at));
    text.remove_prefix(at + kMark.size());
  }
  parts.push_back(text);
  while (parts.size() < count) parts.emplace_back();
  return parts;
}

void WriteFile(const std::filesystem::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

namespace {
struct Scratch {
  std::filesystem::path path;
  Scratch() {
    // The process id keeps targets running side by side out of each other's files.
    path = std::filesystem::temp_directory_path() / ("capshot-fuzz-" + std::to_string(getpid()));
    std::error_code ec;
    // Fail aborts without running destructors, so a folder from an earlier process with the same
    // id may still be there.
    std::filesystem::remove_all(path, ec);
    std::filesystem::create_directories(path);
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};
}  // namespace

const std::filesystem::path& ScratchFolder() {
  static Scratch scratch;
  return scratch.path;
}

void Fail(const char* what) {
  std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
  std::abort();
}

}  // namespace capshot::fuzz
