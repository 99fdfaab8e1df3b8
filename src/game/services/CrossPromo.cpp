/*
 * Fetches the current promotion, keeps its picture on disk and serves the impressions and taps
 * made on it. One start-up task runs the steps in order: request, picture download, taking over
 * the links and names, then Preload, the one place that marks the promotion ready. Failures along
 * the way are mostly logged and still end in Preload, which falls back to the stored picture. A
 * freshly decoded sheet travels to Preload through freshSheet_, and the tap and impression calls
 * use the links that TakeOver kept.
 */
#include "game/services/CrossPromo.h"

#include <filesystem>

#include "engine/net/HttpSystem.h"
#include "engine/store/Storage.h"
#include "game/core/Logger.h"
#include "game/core/TextureDownloadPolicy.h"
#include "game/core/Utils.h"
#include "game/services/CrossPromoRequest.h"
#include "game/services/DeviceInfo.h"
#include "game/services/EventsDef.h"
#include "game/services/TarvockSDK.h"
#include "game/services/TrackingManager.h"
#include "platform/links/LinkPolicy.h"
#include "platform/links/Links.h"

namespace capshot {

namespace {

constexpr const char* kCrossPromoTag = "[CrossPromo]";
constexpr std::size_t kTrackingAnswerMaxBytes = 64 * 1024;  // the answer is not read

// The staged download goes however the check ends, stopped with its owner included.
struct RemoveOnExit {
  std::string path;
  explicit RemoveOnExit(std::string p) : path(std::move(p)) {}
  ~RemoveOnExit() {
    // The error_code form keeps the destructor from throwing. After a successful rename the path
    // no longer exists, and removing it does nothing.
    std::error_code ec;
    std::filesystem::remove(path, ec);
  }
  // A copy would delete the file as soon as the first of the two went out of scope.
  RemoveOnExit(const RemoveOnExit&) = delete;
  RemoveOnExit& operator=(const RemoveOnExit&) = delete;
};

// The one gate for addresses from the backend: pictures and tracking links both pass through it
// before a request is made.
bool MayFetch(const std::string& url) { return TextureDownloadPolicy::Instance().Allows(url); }

}  // namespace

void CrossPromo::Awake() {
  if (!crossPromoMaterial) crossPromoMaterial = std::make_shared<engine::Material>("CrossPromo");
}

std::string CrossPromo::SpritesheetPath() {
  return engine::Storage::Instance().folders.PersistentFile(std::string(PROMO_DIR) + "/" + PROMO_DATA);
}

// Lies in the same folder as the final file, so the later rename stays on one file system; a
// rename across file systems would fail.
std::string CrossPromo::DownloadPath() { return SpritesheetPath() + ".download"; }

// With the double encoding a campaign "a b" becomes "a%20b" and then "a%2520b". An empty campaign
// leaves the referrer out altogether.
std::optional<std::string> CrossPromo::StorePageAddress(const std::string& packageId,
                                                        const std::string& campaignId) {
  std::string query;
  if (!campaignId.empty())
    query = kReferrerPrefix +
            platform::LinkPolicy::PercentEncode(platform::LinkPolicy::PercentEncode(campaignId));
  return platform::LinkPolicy::StorePageUrl(packageId, query);
}

Texture2D CrossPromo::Spritesheet() const {
  if (!crossPromoMaterial) return nullptr;
  const engine::Sprite* texture = crossPromoMaterial->GetTexture(engine::Material::kMainTexture);
  return texture ? texture->image() : nullptr;
}

// A call made while a check is running is dropped, together with its gameInfo.
void CrossPromo::CheckCrossPromoLink(const GameInfo& gameInfo) {
  if (IsTaskRunning(checkingTask_)) return;
  checkingTask_ = StartTask(StartUpCheck(gameInfo));
}

// Takes gameInfo by value because the task goes on after the caller has returned, when a reference
// could dangle.
engine::Task CrossPromo::StartUpCheck(GameInfo gameInfo) {
  isCrossPromoReady_ = false;
  // Offline (a headless run is, unless told otherwise) the request could only fail, and its failure
  // would arrive in wall-clock time: the stored picture would then show on a frame that depends on the
  // machine's speed. The stored picture is shown at once instead.
  if (!TarvockSDK::IsInternetConnected()) {
    Logger::Info("offline: showing the stored promotion picture without asking for a new one",
                 kCrossPromoTag);
    Preload();
    co_return;
  }
  CrossPromoRequest request;
  request.tkUid = DeviceInfo::Instance().TKUID();
  request.platform = kPlatform;
  request.bundleId = gameInfo.bundleId;
  // The task belongs to this component: if it is destroyed while the request is out, the request is
  // cancelled and nothing below runs.
  engine::HttpResponse response = co_await engine::Http::Send(
      Utils::GetRequest(gameInfo.EndpointUrl(PROMO_API), "POST", gameInfo.tarvockToken,
                        Utils::GetBodyRawFromSerializeClass(request), REQUEST_TIMEOUT, ANSWER_MAX_BYTES));
  // A failed request and an unreadable answer are logged; a status other than 200 passes without a
  // message. None of them returns early, so Preload below still runs.
  if (!response.Succeeded()) {
    Logger::Error("Error: " + response.error, kCrossPromoTag);
  } else if (response.statusCode == 200) {
    CrossPromoResponse answer;
    const engine::json::ReadResult read =
        engine::json::ParseInto(response.Text(), answer, "CrossPromoResponse");
    if (!read.Parsed()) {
      Logger::Error("the promotion answer is not a JSON object; keeping what we have", kCrossPromoTag);
    } else {
      if (!answer.imageLink.empty()) co_await DownloadSpritesheet(answer.imageLink);
      TakeOver(answer);
    }
  }
  Preload();
}

engine::Task CrossPromo::DownloadSpritesheet(std::string url) {
  if (!MayFetch(url)) {
    Logger::Error(
        "refused a promotion picture that is neither https nor from our backend; keeping the old one",
        kCrossPromoTag);
    co_return;
  }
  // The result of creating the folder is not checked here. The same ec is set afresh by the rename
  // further down, so the test there speaks of the rename alone.
  const std::string target = SpritesheetPath();
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ec);

  engine::HttpRequest request;
  request.url = url;
  request.method = "GET";
  request.timeoutSeconds = DOWNLOAD_TIMEOUT;
  request.connectTimeoutSeconds = REQUEST_TIMEOUT;
  request.maxResponseBytes = CrossPromoSheet::kMaxBytes;
  request.maxRedirects = 0;  // a redirect could lead to an address we would refuse
  // The client streams into a temporary file of its own and renames it to this one only when the whole
  // answer arrived; the stored picture is touched only once the download has decoded.
  request.downloadPath = DownloadPath();
  // Must exist before the co_await, so that destroying the suspended task also removes the file.
  // It holds its own copy of the path, which is still needed after the request has been moved
  // away.
  const RemoveOnExit staged(request.downloadPath);
  engine::HttpResponse response = co_await engine::Http::Send(std::move(request));
  if (!response.Succeeded()) {
    Logger::Error(response.error, kCrossPromoTag);
    co_return;
  }
  if (response.statusCode != 200) {
    Logger::Error("the promotion picture answered HTTP " + std::to_string(response.statusCode),
                  kCrossPromoTag);
    co_return;
  }
  std::string error;
  // Decoding comes before the rename, so a broken picture never replaces the stored one.
  std::optional<CrossPromoSheet> sheet = CrossPromoSheet::Load(staged.path, error);
  if (!sheet) {
    Logger::Error("downloaded promotion picture refused: " + error + "; keeping the old one", kCrossPromoTag);
    co_return;
  }
  std::filesystem::rename(staged.path, target, ec);
  if (ec) {
    Logger::Error("could not store the promotion picture: " + ec.message(), kCrossPromoTag);
    co_return;
  }
  // Reached only when the sheet has both decoded and been stored, so memory and disk hold the same
  // picture.
  freshSheet_ = std::move(sheet);
}

// Merges the answer into what is already known: an empty field, a refused link or a malformed
// package id leaves the earlier value in place.
void CrossPromo::TakeOver(const CrossPromoResponse& answer) {
  auto link = [](std::string& field, const std::string& value, const char* what) {
    if (value.empty()) return;
    if (!MayFetch(value)) {
      Logger::Error(
          std::string("refused a promotion ") + what + " link that is neither https nor our backend",
          kCrossPromoTag);
      return;
    }
    field = value;
  };
  link(crossPromoURL_, answer.impressionLink, "impression");
  link(clickedLink_, answer.clickedLink, "tap");
  if (!answer.name.empty()) crossName_ = answer.name;
  if (!answer.appId.empty()) appId_ = answer.appId;
  if (!answer.bundleId.empty()) {
    if (platform::LinkPolicy::IsPackageName(answer.bundleId))
      bundleId_ = answer.bundleId;
    else
      Logger::Error("refused a promoted package id that is no package name", kCrossPromoTag);
  }
  if (!answer.campaignId.empty()) campaignId_ = answer.campaignId;
}

void CrossPromo::Preload() {
  std::optional<CrossPromoSheet> sheet = std::move(freshSheet_);
  // Moving from an optional leaves it engaged with a moved-from sheet, so without this reset a
  // later Preload would take that empty shell for a fresh download.
  freshSheet_.reset();
  const std::string path = SpritesheetPath();
  std::error_code ec;
  if (!sheet) {
    // No picture has been stored yet. StartUpCheck cleared the ready flag, so the promotion stays
    // hidden.
    if (!std::filesystem::exists(path, ec)) return;
    std::string error;
    sheet = CrossPromoSheet::Load(path, error);
    if (!sheet) {
      Logger::Important("ready error: " + error, kCrossPromoTag);
      return;
    }
  }
  // The grid belongs to this very sheet and has to change along with the texture, or frames would
  // be cut at the wrong places.
  gridSize_ = sheet->grid;
  if (!crossPromoMaterial) crossPromoMaterial = std::make_shared<engine::Material>("CrossPromo");
  crossPromoMaterial->SetTexture(engine::Material::kMainTexture,
                                 engine::Sprite::FromImage(sheet->image, "CrossPromo"));
  isCrossPromoReady_ = true;
}

void CrossPromo::OnCrossImpression() {
  if (!crossPromoURL_.empty()) CallTrackingLink(crossPromoURL_);
}

// The tap link and the event go out before the store address is built, so a tap is reported even
// when there is no page to open.
void CrossPromo::OnCrossPromoTap() {
  Logger::Error("OnCrossPromoTap " + bundleId_, kCrossPromoTag);
  if (!clickedLink_.empty()) CallTrackingLink(clickedLink_);
  if (TrackingManager* tracking = TrackingManager::Instance())
    tracking->SendEvent(EventsDef::CLICKED_CROSS_PROMO, bundleId_);
  const std::optional<std::string> page = StorePageAddress(bundleId_, campaignId_);
  if (!page) {
    Logger::Error("no promoted game to open", kCrossPromoTag);
    return;
  }
  platform::Links::Open(*page);
}

// Impressions and taps share the one task slot, sendTJEvent_.
void CrossPromo::CallTrackingLink(const std::string& url) {
  // One tracking call at a time: a new one replaces the one still out.
  StopTask(sendTJEvent_);
  sendTJEvent_ = StartTask(TrackingCall(url));
}

// The address is taken by value: callers pass a member string that TakeOver may overwrite while
// the call is out. Being static, the task reads no state of the component.
engine::Task CrossPromo::TrackingCall(std::string url) {
  if (!MayFetch(url)) {
    Logger::Error("refused a tracking link that is neither https nor our backend", kCrossPromoTag);
    co_return;
  }
  engine::HttpRequest request;
  request.url = std::move(url);
  request.method = "GET";
  request.timeoutSeconds = REQUEST_TIMEOUT;
  request.connectTimeoutSeconds = REQUEST_TIMEOUT;
  request.maxResponseBytes = kTrackingAnswerMaxBytes;
  request.maxRedirects = 0;
  engine::HttpResponse response = co_await engine::Http::Send(std::move(request));
  // Only a failed request is logged; the status code and the body of the answer are ignored.
  if (!response.Succeeded()) Logger::Error("Error: " + response.error, kCrossPromoTag);
}

}  // namespace capshot
