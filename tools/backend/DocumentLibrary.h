#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace backend {

struct ConfigDocument {
  std::string name;     // file name inside the configuration folder
  std::string content;  // the JSON text as stored
};

// One game the promotion endpoint can advertise (an entry of promo.json).
struct PromoCampaign {
  std::string campaignId;
  std::string name;
  std::string appId;
  std::string bundleId;
  std::string image;           // picture file in the promo folder, served by us
  std::string imageLink;       // or an address elsewhere
  std::string impressionLink;  // optional overrides of our own tracking links
  std::string clickedLink;
};

// Files the server hands out: configuration documents from one folder, and the promotion list
// with its pictures from another. Everything is read at each request, so an operator can edit
// the files while the server runs.
class DocumentLibrary {
 public:
  DocumentLibrary(std::string configDir, std::string configDocument, std::string promoDir,
                  std::size_t maxBytes, bool housePromotion = false);

  // Plain file names only: letters, digits, '.', '_' and '-', not starting with '.'.
  static bool IsSafeName(const std::string& name);

  // The document the configuration endpoint names for a bundle: the configured one, else
  // "<bundleId>.json", else "config.json"; nullopt when none exists.
  std::optional<std::string> ConfigDocumentNameFor(const std::string& bundleId) const;
  std::optional<ConfigDocument> ReadConfigDocument(const std::string& name) const;
  std::optional<std::string> ReadPromoFile(const std::string& name) const;

  // nullopt when promo.json exists but cannot be read; without one, HousePromo's campaign when the
  // house promotion is on, else an empty list.
  std::optional<std::vector<PromoCampaign>> LoadCampaigns() const;

  bool HasConfigDir() const { return !configDir_.empty(); }

 private:
  bool HasPromoList() const;
  std::optional<std::string> ReadFileIn(const std::string& dir, const std::string& name) const;

  std::string configDir_;
  std::string configDocument_;
  std::string promoDir_;
  std::size_t maxBytes_;
  bool housePromotion_;
};

}  // namespace backend
