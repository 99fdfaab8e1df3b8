#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Singleton.h"
#include "engine/render/Material.h"
#include "engine/tasks/Task.h"
#include "game/core/Texture2D.h"
#include "game/services/CrossPromoResponse.h"
#include "game/services/CrossPromoSheet.h"
#include "game/services/GameInfo.h"

namespace capshot {

// Advertises one of the maker's other games. At start-up it asks the backend which game to promote,
// downloads that game's animated picture (a spritesheet) into "CrossPromoData/data.bin" and puts it on
// `crossPromoMaterial`; the promotion buttons show it once IsCrossPromoReady(). Each impression and tap
// calls the partner's tracking link; a tap opens the promoted game's store page.
//
// Everything from the backend is outside input: pictures and links are fetched only over https or from
// the development backend of the settings (TextureDownloadPolicy), pictures are capped in bytes and, from
// their header, in pixels before decoding, a new picture replaces the stored one only once it has
// decoded, and the store page is opened only for a well-formed package id (through platform::Links).
//
// Wiring:
//   scene.CreateObject("CrossPromo")->AddComponent<CrossPromo>();      // with the persistent managers
//   CrossPromoSpritesheet::Create(world);                               // the one animated picture
//   CrossPromo::Instance()->CheckCrossPromoLink(gameInfo);              // boot, once the managers exist
//   BtnCrossPromote::Build(panel, size, position);                      // on a screen; show it only while
//                                                                       // IsCrossPromoReady()
//   CrossPromoSpritesheet::Instance()->OnPutMeBack();                   // when that screen closes
// TextureDownloadPolicy::Instance().trustedBackend must hold the settings' backend (GameScene sets it).
class CrossPromo : public engine::SingletonPersistent<CrossPromo> {
 public:
  static constexpr const char* PROMO_API = "player/promo/fetch";
  static constexpr const char* PROMO_DIR = "CrossPromoData";
  static constexpr const char* PROMO_DATA = "data.bin";
  static constexpr int FRAME_SIZE = CrossPromoSheet::FRAME_SIZE;
  static constexpr const char* kPlatform = "Android";
  static constexpr double REQUEST_TIMEOUT = 5;    // seconds, the promotion request and tracking calls
  static constexpr double DOWNLOAD_TIMEOUT = 30;  // seconds, the picture
  static constexpr std::size_t ANSWER_MAX_BYTES = 64 * 1024;  // the answer is seven short texts
  static constexpr const char* kReferrerPrefix = "&referrer=campaign_id%253D";

  // Authored: the material whose main texture becomes the spritesheet (made when none is set).
  std::shared_ptr<engine::Material> crossPromoMaterial;

  // Starts the start-up check unless one is running.
  void CheckCrossPromoLink(const GameInfo& gameInfo);
  // Calls the impression tracking link, if one is known.
  void OnCrossImpression();
  // Calls the tap tracking link (if known), reports the tap and opens the promoted game's store page.
  void OnCrossPromoTap();

  bool IsCrossPromoReady() const { return isCrossPromoReady_; }
  const std::string& GetGameName() const { return crossName_; }
  const std::string& BundleID() const { return bundleId_; }
  CrossPromoGrid GridSize() const { return gridSize_; }
  const std::string& ImpressionLink() const { return crossPromoURL_; }
  const std::string& ClickedLink() const { return clickedLink_; }
  const std::string& CampaignId() const { return campaignId_; }
  const std::string& AppId() const { return appId_; }
  bool IsChecking() const { return IsTaskRunning(checkingTask_); }
  // The picture on the material, once ready.
  Texture2D Spritesheet() const;

  // Where the picture is kept, and where a download waits until it has decoded.
  static std::string SpritesheetPath();
  static std::string DownloadPath();
  // "market://details?id=<package>" and, with a campaign, "&referrer=campaign_id%253D<campaign>"
  // (the campaign encoded twice, as the referrer's own "=" is); nothing for an id that is no package.
  static std::optional<std::string> StorePageAddress(const std::string& packageId,
                                                     const std::string& campaignId);

 protected:
  void Awake() override;

 private:
  engine::Task StartUpCheck(GameInfo gameInfo);
  // Downloads `url` and, once it decodes, makes it the stored picture (and freshSheet_).
  engine::Task DownloadSpritesheet(std::string url);
  void TakeOver(const CrossPromoResponse& answer);
  void Preload();
  void CallTrackingLink(const std::string& url);
  static engine::Task TrackingCall(std::string url);

  bool isCrossPromoReady_ = false;
  std::string crossPromoURL_;  // impression tracking link
  std::string clickedLink_;
  std::string crossName_;
  std::string bundleId_;
  std::string campaignId_;
  std::string appId_;
  engine::TaskId checkingTask_ = 0;
  engine::TaskId sendTJEvent_ = 0;
  CrossPromoGrid gridSize_;
  // A download that has just decoded, handed to the preload so it is not decoded twice.
  std::optional<CrossPromoSheet> freshSheet_;
};

}  // namespace capshot
