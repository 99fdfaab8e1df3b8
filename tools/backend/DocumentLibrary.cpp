/*
 * Finds and reads the configuration and promotion files on disk. Contents come through ReadFileIn,
 * which checks the name, the file type and the size before it opens anything. The built-in house
 * promotion stands in while the promotion folder has no list: LoadCampaigns and ReadPromoFile both
 * ask HasPromoList, so the campaign and its picture appear and disappear together. Missing files
 * give nullopt, and a damaged list is logged and gives nullopt as well.
 */
#include "backend/DocumentLibrary.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "backend/BackendLog.h"
#include "backend/HousePromo.h"

namespace backend {
namespace {

constexpr const char* kPromoList = "promo.json";

// A missing member or one of another type reads as empty; calling get on a number would throw
// instead.
std::string PromoStringMember(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return {};
  return it->get<std::string>();
}

}  // namespace

DocumentLibrary::DocumentLibrary(std::string configDir, std::string configDocument, std::string promoDir,
                                 std::size_t maxBytes, bool housePromotion)
    : configDir_(std::move(configDir)),
      configDocument_(std::move(configDocument)),
      promoDir_(std::move(promoDir)),
      maxBytes_(maxBytes),
      housePromotion_(housePromotion) {
  // Tests the members, not the parameters, which have been moved from by now. A configuration
  // folder "/srv/cfg" gives "/srv/cfg/promo".
  if (promoDir_.empty() && !configDir_.empty())
    promoDir_ = (std::filesystem::path(configDir_) / "promo").string();
}

bool DocumentLibrary::IsSafeName(const std::string& name) {
  // Refusing a leading dot rules out "." and "..", and the alphabet below has no slash, so an
  // accepted name is a single path component.
  if (name.empty() || name.size() > 200 || name.front() == '.') return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::optional<std::string> DocumentLibrary::ReadFileIn(const std::string& dir,
                                                       const std::string& name) const {
  if (dir.empty() || !IsSafeName(name)) return std::nullopt;
  const std::filesystem::path path = std::filesystem::path(dir) / name;
  std::error_code ec;
  // With an error code the call does not throw; a missing file, a folder or a failed lookup all
  // give false.
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return std::nullopt;
  // The size is tested before reading, so an oversized file is not loaded into memory.
  if (size > maxBytes_) {
    Log(engine::LogLevel::Error, "file too large to serve: " + path.string());
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::optional<std::string> DocumentLibrary::ConfigDocumentNameFor(const std::string& bundleId) const {
  if (configDir_.empty()) return std::nullopt;
  std::vector<std::string> candidates;
  // A configured document is the sole candidate: when it is missing the answer is nullopt, with no
  // fall back to the bundle's file.
  if (!configDocument_.empty()) {
    candidates.push_back(configDocument_);
  } else {
    // An unusable bundle id is left out, and config.json is still tried.
    if (IsSafeName(bundleId)) candidates.push_back(bundleId + ".json");
    candidates.push_back("config.json");
  }
  for (const std::string& name : candidates) {
    std::error_code ec;
    // The name is checked again because the configured one has not been checked yet, and the
    // suffix can break the length limit: an id of 198 characters passes above, but with ".json" it
    // has 203.
    if (IsSafeName(name) && std::filesystem::is_regular_file(std::filesystem::path(configDir_) / name, ec)) {
      return name;
    }
  }
  return std::nullopt;
}

std::optional<ConfigDocument> DocumentLibrary::ReadConfigDocument(const std::string& name) const {
  auto content = ReadFileIn(configDir_, name);
  if (!content) return std::nullopt;
  return ConfigDocument{name, std::move(*content)};
}

std::optional<std::string> DocumentLibrary::ReadPromoFile(const std::string& name) const {
  std::optional<std::string> file = promoDir_.empty() ? std::nullopt : ReadFileIn(promoDir_, name);
  // A real file of the same name in the folder wins over the drawn picture.
  if (!file && housePromotion_ && name == HousePromo::kImageName && !HasPromoList())
    return HousePromo::SheetPng();
  return file;
}

bool DocumentLibrary::HasPromoList() const {
  std::error_code ec;
  // Asks for existence, not readability, so a list that cannot be read is reported as an error by
  // LoadCampaigns and does not bring the house promotion back.
  return !promoDir_.empty() && std::filesystem::exists(std::filesystem::path(promoDir_) / kPromoList, ec);
}

std::optional<std::vector<PromoCampaign>> DocumentLibrary::LoadCampaigns() const {
  std::vector<PromoCampaign> campaigns;
  if (!HasPromoList()) {
    if (housePromotion_) campaigns.push_back(HousePromo::Campaign());
    return campaigns;
  }
  auto text = ReadFileIn(promoDir_, kPromoList);
  if (!text) {
    Log(engine::LogLevel::Error, "cannot read the promotion list in " + promoDir_);
    return std::nullopt;
  }
  // With exceptions off, bad JSON gives a discarded value, which is not an object and so ends in
  // the error branch below.
  const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  const nlohmann::json* list = nullptr;
  // contains must come first, since operator[] on a const object requires the key to exist. The
  // pointer refers into `doc`, which has to outlive the loop.
  if (doc.is_object() && doc.contains("campaigns") && doc["campaigns"].is_array()) list = &doc["campaigns"];
  if (!list) {
    Log(engine::LogLevel::Error, "promotion list is not {\"campaigns\": [...]}: " + promoDir_);
    return std::nullopt;
  }
  for (const nlohmann::json& entry : *list) {
    // A bad entry costs itself alone; the remaining campaigns are still offered.
    if (!entry.is_object()) continue;
    PromoCampaign c;
    c.campaignId = PromoStringMember(entry, "campaignId");
    c.name = PromoStringMember(entry, "name");
    c.appId = PromoStringMember(entry, "appId");
    c.bundleId = PromoStringMember(entry, "bundleId");
    c.image = PromoStringMember(entry, "image");
    c.imageLink = PromoStringMember(entry, "imageLink");
    c.impressionLink = PromoStringMember(entry, "impressionLink");
    c.clickedLink = PromoStringMember(entry, "clickedLink");
    if (c.campaignId.empty() || c.bundleId.empty()) {
      Log(engine::LogLevel::Error, "promotion entry without campaignId or bundleId skipped");
      continue;
    }
    campaigns.push_back(std::move(c));
  }
  return campaigns;
}

}  // namespace backend
