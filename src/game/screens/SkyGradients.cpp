/*
 * Turns a JSON list of colour pairs under the art root into the gradients for the play background.
 * The Read without arguments only builds the path; the other one parses, checks and filters. Each
 * failure path ends in the default sky, so the returned list has at least one entry.
 */
#include "game/screens/SkyGradients.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/render/ArtLibrary.h"
#include "game/core/Logger.h"

namespace capshot {

namespace {

constexpr const char* kSkyGradientsTag = "[Background]";

bool ReadColor(const nlohmann::json& entry, const char* key, engine::Color& out) {
  const auto it = entry.find(key);
  return it != entry.end() && it->is_string() && engine::Color::FromHex(it->get<std::string>().c_str(), out);
}

}  // namespace

GradientColor SkyGradients::Default() { return {{0.55f, 0.82f, 0.97f, 1}, {0.98f, 0.85f, 0.62f, 1}}; }

std::vector<GradientColor> SkyGradients::Read() {
  const std::filesystem::path root(engine::ArtLibrary::Instance().root());
  return Read((root / kFile).string());
}

std::vector<GradientColor> SkyGradients::Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Logger::Error("Missing sky list " + path + "; the background keeps its default sky", kSkyGradientsTag);
    return {Default()};
  }
  std::stringstream text;
  text << in.rdbuf();
  // The last argument turns exceptions off, so broken text gives a discarded value that the next
  // check must test for.
  const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("gradients") || !doc["gradients"].is_array()) {
    Logger::Error("Unreadable sky list " + path + "; the background keeps its default sky", kSkyGradientsTag);
    return {Default()};
  }
  std::vector<GradientColor> skies;
  size_t index = 0;
  for (const auto& entry : doc["gradients"]) {
    GradientColor sky;
    // Counted before the entry is checked, so the log gives its one-based place in the file: if
    // the second of three is bad, the log names sky 2 and the result holds two skies.
    ++index;
    if (entry.is_object() && ReadColor(entry, "colorTop", sky.colorTop) &&
        ReadColor(entry, "colorBottom", sky.colorButtom)) {
      skies.push_back(sky);
    } else {
      Logger::Error("Sky " + std::to_string(index) + " of " + path + " has no readable colours; left out",
                    kSkyGradientsTag);
    }
  }
  if (skies.empty()) {
    Logger::Error("No readable sky in " + path + "; the background keeps its default sky", kSkyGradientsTag);
    skies.push_back(Default());
  }
  return skies;
}

}  // namespace capshot
